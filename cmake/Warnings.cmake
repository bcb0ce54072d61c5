# The compiler's warnings, for the program's own code. They are errors only where a developer or
# CI asks for that with CMAKE_COMPILE_WARNING_AS_ERROR=ON, as the presets do; in a user's or a
# packager's plain build, a warning that a newer compiler brings must not stop the build.
function(pokerhilfe_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  endif()
endfunction()
