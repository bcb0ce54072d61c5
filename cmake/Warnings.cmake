# The compiler's warnings, for the program's own code. They are errors only where a developer or
# CI asks for that with CMAKE_COMPILE_WARNING_AS_ERROR=ON, as the presets do; in a user's or a
# packager's plain build, a warning that a newer compiler brings must not stop the build.
function(pokerhilfe_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  endif()
  # GCC 12 at -O3 warns of overlapping copies inside libstdc++'s own std::string code where a
  # string is built as "literal" + string (GCC bug 105651, fixed in GCC 13): no copy overlaps.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
