# The program's layers, one static library each, and what each may use.
#
#   pokerhilfe_add_layer(NAME SOURCES file... [DEPENDS layer...])
#
# Beside each layer, an executable made of the layer's own object files and linked with nothing
# but the layers it may use: an object file on a link line has all of its references resolved,
# so a call into any other layer leaves an undefined symbol there, and the build stops. (The
# program itself links every layer, where such a call would go unnoticed.)
function(pokerhilfe_add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;DEPENDS")
  add_library(${name} STATIC ${layer_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${layer_DEPENDS})
  pokerhilfe_set_warnings(${name})

  add_executable(${name}_links_alone
    "${PROJECT_SOURCE_DIR}/cmake/layer_links_alone.cpp" $<TARGET_OBJECTS:${name}>)
  target_link_libraries(${name}_links_alone PRIVATE ${layer_DEPENDS})
  # What linking the layer brings besides its code, such as the sanitizer runtimes that an
  # instrumented layer needs (fuzz/CMakeLists.txt sets them on each layer).
  target_link_options(${name}_links_alone PRIVATE
    $<TARGET_PROPERTY:${name},INTERFACE_LINK_OPTIONS>)
endfunction()
