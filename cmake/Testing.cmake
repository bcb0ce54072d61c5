# Whether the tests are built (CMake's BUILD_TESTING), GoogleTest for the unit tests, and GMP for
# the reference tests.
#
# Asked for (-DBUILD_TESTING=ON), the tests need their tools, and a missing one stops the
# configuration with its name. Not asked, they are built where this is the top-level project and
# their tools are there; a build of the program alone needs neither.
#
# Debian's prebuilt GoogleTest (libgtest-dev) is compiled for this machine and its libstdc++, so
# it fits a native build on libstdc++ only. A cross build (qemu-user, Wine) or a build on libc++
# compiles GoogleTest from the sources of Debian's googletest package, with its own compiler and
# flags. -DPOKERHILFE_GTEST_FROM_SOURCE=ON|OFF overrides the choice, and
# -DPOKERHILFE_GTEST_SOURCE_DIR=PATH names another source tree.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <version>\n#ifndef _LIBCPP_VERSION\n#error\n#endif\nint main() {}"
                          POKERHILFE_STANDARD_LIBRARY_IS_LIBCXX)
if(CMAKE_CROSSCOMPILING OR POKERHILFE_STANDARD_LIBRARY_IS_LIBCXX)
  set(pokerhilfe_gtest_from_source ON)
else()
  set(pokerhilfe_gtest_from_source OFF)
endif()
option(POKERHILFE_GTEST_FROM_SOURCE "Compile GoogleTest with this build's compiler"
       ${pokerhilfe_gtest_from_source})
set(POKERHILFE_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest's source tree")

set(pokerhilfe_missing "")
if(NOT POKERHILFE_GTEST_FROM_SOURCE)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    list(APPEND pokerhilfe_missing "GoogleTest (Debian: libgtest-dev)")
  endif()
elseif(NOT EXISTS "${POKERHILFE_GTEST_SOURCE_DIR}/CMakeLists.txt")
  list(APPEND pokerhilfe_missing
       "GoogleTest's sources in ${POKERHILFE_GTEST_SOURCE_DIR} (Debian: googletest)")
endif()
# GMP, an arithmetic of big numbers of its own, checks the long division of the decimal
# conversion in the reference tests, which are built for this machine only.
if(NOT CMAKE_CROSSCOMPILING)
  find_path(POKERHILFE_GMP_INCLUDE_DIR gmpxx.h)
  find_library(POKERHILFE_GMP_LIBRARY gmp)
  if(NOT POKERHILFE_GMP_INCLUDE_DIR OR NOT POKERHILFE_GMP_LIBRARY)
    list(APPEND pokerhilfe_missing "GMP (Debian: libgmp-dev)")
  endif()
endif()
find_package(Python3 QUIET COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  list(APPEND pokerhilfe_missing "Python 3 (Debian: python3)")
endif()
list(JOIN pokerhilfe_missing " and " pokerhilfe_missing)

if(NOT DEFINED BUILD_TESTING)
  if(PROJECT_IS_TOP_LEVEL AND NOT pokerhilfe_missing)
    option(BUILD_TESTING "Build the tests" ON)
  else()
    option(BUILD_TESTING "Build the tests" OFF)
    if(PROJECT_IS_TOP_LEVEL)
      message(STATUS "The tests are not built: they need ${pokerhilfe_missing}.")
    endif()
  endif()
elseif(BUILD_TESTING AND pokerhilfe_missing)
  message(FATAL_ERROR "BUILD_TESTING is ON, but the tests need ${pokerhilfe_missing}, which "
                      "${CMAKE_COMMAND} did not find. Install it, or configure with "
                      "-DBUILD_TESTING=OFF.")
endif()

if(BUILD_TESTING AND POKERHILFE_GTEST_FROM_SOURCE)
  # GoogleTest's own options: no GoogleMock, which no test uses, and nothing to install. Out of
  # "all": it is built when a test executable needs it. Its warnings are not this build's to
  # stop at. GoogleTest 1.11 and later name their targets GTest::gtest and GTest::gtest_main.
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)
  if(WASI)
    set(gtest_disable_pthreads ON)  # WASI has no threads
  endif()
  add_subdirectory("${POKERHILFE_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest"
                   EXCLUDE_FROM_ALL)
  set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  if(WASI)
    # GoogleTest's capture of standard output moves descriptors with dup, which WASI lacks; no
    # test here captures it.
    target_compile_definitions(gtest PUBLIC GTEST_HAS_STREAM_REDIRECTION=0)
    # GoogleTest builds itself with exceptions, which libc++abi for wasm32 cannot throw: without
    # them it reports a failure as it does everywhere else, and ends a test that cannot go on.
    target_compile_options(gtest PRIVATE -fno-exceptions)
    target_compile_options(gtest_main PRIVATE -fno-exceptions)
  endif()
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()
