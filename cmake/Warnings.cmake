# Warnings are errors, with GCC and Clang alike (MinGW-w64 included), and with MSVC.
function(pokerhilfe_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /WX /permissive- /utf-8)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  endif()
  # GCC 12 at -O3 warns of overlapping copies inside libstdc++'s own std::string code where a
  # string is built as "literal" + string (GCC bug 105651, fixed in GCC 13): no copy overlaps.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
