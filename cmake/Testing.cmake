# Whether the tests are built, by CMake's BUILD_TESTING convention. Asked for (-DBUILD_TESTING=ON),
# the tests need their tools, and one that is missing stops the configuration with its name. Not
# asked, they are built where this is the top-level project and their tools are there; a build
# of the program alone needs neither.
include(GoogleTestLibrary)
find_package(Python3 QUIET COMPONENTS Interpreter)
set(pokerhilfe_missing_test_tools "")
if(POKERHILFE_GTEST_MISSING)
  list(APPEND pokerhilfe_missing_test_tools "${POKERHILFE_GTEST_MISSING}")
endif()
if(NOT Python3_Interpreter_FOUND)
  list(APPEND pokerhilfe_missing_test_tools "Python 3 (Debian: python3)")
endif()
list(JOIN pokerhilfe_missing_test_tools " and " pokerhilfe_missing_test_tools)

if(NOT DEFINED BUILD_TESTING)
  if(PROJECT_IS_TOP_LEVEL AND NOT pokerhilfe_missing_test_tools)
    set(pokerhilfe_build_testing ON)
  else()
    set(pokerhilfe_build_testing OFF)
  endif()
  option(BUILD_TESTING "Build the tests" ${pokerhilfe_build_testing})
  if(PROJECT_IS_TOP_LEVEL AND pokerhilfe_missing_test_tools)
    message(STATUS "The tests are not built: they need ${pokerhilfe_missing_test_tools}.")
  endif()
elseif(BUILD_TESTING AND pokerhilfe_missing_test_tools)
  message(FATAL_ERROR
    "BUILD_TESTING is ON, but the tests need ${pokerhilfe_missing_test_tools}, which "
    "${CMAKE_COMMAND} did not find. Install it, or configure with -DBUILD_TESTING=OFF.")
endif()
