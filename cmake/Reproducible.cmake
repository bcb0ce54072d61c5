# The same commit builds to the same bytes, in whatever folder it is built: nothing in the
# program may depend on the paths of the sources or of the build, or on the time of the build.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # The source and build folders are written as relative paths wherever the compiler records a
  # path (__FILE__, debugging information).
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")
endif()
if(MINGW)
  # A Windows program records the time it was linked in its header, unless told not to.
  add_link_options(LINKER:--no-insert-timestamp)
endif()
