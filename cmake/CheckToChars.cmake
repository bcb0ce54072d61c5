# Amounts are written with std::to_chars for double in general notation with a precision, which
# rounds the exact binary value and does not depend on the locale. A standard library without it
# (libc++ before 14, for example) cannot build the program: say so now rather than with a
# compiler error deep in the build.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
  #include <charconv>
  int main() {
    char text[32];
    return std::to_chars(text, text + sizeof text, 0.5, std::chars_format::general, 6).ec ==
           std::errc{} ? 0 : 1;
  }
]] POKERHILFE_HAVE_TO_CHARS_FOR_DOUBLE)
if(NOT POKERHILFE_HAVE_TO_CHARS_FOR_DOUBLE)
  message(FATAL_ERROR
    "The C++ standard library of ${CMAKE_CXX_COMPILER} has no std::to_chars for double with a "
    "format and a precision (C++17, <charconv>), which pokerhilfe needs to write amounts. Use a "
    "newer standard library: libstdc++ 11 or later, libc++ 14 or later, or MSVC 2019 16.4 or later.")
endif()
