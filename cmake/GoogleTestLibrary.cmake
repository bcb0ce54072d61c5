# GoogleTest for the unit tests. Included by Testing.cmake, which asks POKERHILFE_GTEST_MISSING
# whether GoogleTest is there; tests/CMakeLists.txt then calls pokerhilfe_add_googletest() for
# the targets GTest::gtest and GTest::gtest_main.
#
# Debian's prebuilt libgtest (package libgtest-dev) is compiled for this machine's processor and
# its libstdc++, so it links only into a native build on libstdc++. Every other build compiles
# GoogleTest from the sources of Debian's googletest package, with the build's own compiler and
# flags: a cross build (the Linux targets under qemu-user, Windows under Wine) and a build on
# libc++, whose std::string and streams are other types than libstdc++'s.
#
#   -DPOKERHILFE_GTEST_FROM_SOURCE=ON|OFF   overrides that choice
#   -DPOKERHILFE_GTEST_SOURCE_DIR=PATH      another GoogleTest source tree

include(CheckCXXSourceCompiles)

# _LIBCPP_VERSION is defined by every header of libc++, <version> included.
check_cxx_source_compiles([[
  #include <version>
  #ifndef _LIBCPP_VERSION
  #error not libc++
  #endif
  int main() { return 0; }
]] POKERHILFE_STANDARD_LIBRARY_IS_LIBCXX)

if(CMAKE_CROSSCOMPILING OR POKERHILFE_STANDARD_LIBRARY_IS_LIBCXX)
  set(pokerhilfe_gtest_from_source_default ON)
else()
  set(pokerhilfe_gtest_from_source_default OFF)
endif()
option(POKERHILFE_GTEST_FROM_SOURCE
       "Compile GoogleTest with this build's compiler instead of using the installed library"
       ${pokerhilfe_gtest_from_source_default})
set(POKERHILFE_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "GoogleTest's source tree (Debian's package googletest installs it here)")

# What is missing of GoogleTest, for the message that the tests are not built; empty if nothing.
if(POKERHILFE_GTEST_FROM_SOURCE)
  if(EXISTS "${POKERHILFE_GTEST_SOURCE_DIR}/CMakeLists.txt")
    set(POKERHILFE_GTEST_MISSING "")
  else()
    set(POKERHILFE_GTEST_MISSING
        "GoogleTest's sources in ${POKERHILFE_GTEST_SOURCE_DIR} (Debian: googletest)")
  endif()
else()
  find_package(GTest QUIET)
  if(GTest_FOUND)
    set(POKERHILFE_GTEST_MISSING "")
  else()
    set(POKERHILFE_GTEST_MISSING "GoogleTest (Debian: libgtest-dev)")
  endif()
endif()

# GTest::gtest and GTest::gtest_main: the installed library found above, or GoogleTest compiled
# here from its sources.
function(pokerhilfe_add_googletest)
  if(NOT POKERHILFE_GTEST_FROM_SOURCE)
    return()
  endif()
  # GoogleTest's own options (its CMakeLists.txt lets plain variables set them): no GoogleMock,
  # which no test uses, and nothing to install.
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)
  # Out of "all": the library is built because the test executables need it, and only then.
  add_subdirectory("${POKERHILFE_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest"
                   EXCLUDE_FROM_ALL)
  # Its warnings are GoogleTest's to fix, not this build's to stop at.
  set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  # GoogleTest 1.11 and later name their targets GTest::gtest and GTest::gtest_main themselves.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endfunction()
