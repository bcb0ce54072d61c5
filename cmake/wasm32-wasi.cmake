# Build for WebAssembly with WASI, its system interface (wasm32-wasi), with Debian's clang 14
# and its packages wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32,
# libclang-rt-14-dev-wasm32 and lld-14. The programs are modules (.wasm), which the build runs
# with Node's node:wasi (tests/wasi/run.mjs).
#
#   cmake -S . -B build/wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake

set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# CMake has no description of WASI of its own: cmake/Platform/WASI.cmake is ours.
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")

# C as well as C++: GoogleTest's CMakeLists.txt enables both languages.
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)

# Debian's clang finds wasi-libc and libc++ for wasm32 by itself, no --sysroot given (one would
# bring the build machine's libc++ headers in). It would also search the build machine's
# /usr/include, where a header that wasi-libc lacks (termios.h, say) is found and fails with a
# misleading message: -nostdlibinc leaves out every system directory, and the two of WASI are
# named again in the order clang gives them: libc++, clang's own headers, wasi-libc.
set(pokerhilfe_wasi_includes "-nostdlibinc -idirafter /usr/include/wasm32-wasi")
set(CMAKE_C_FLAGS_INIT "${pokerhilfe_wasi_includes}")
# WebAssembly's exceptions are not in libc++abi for wasm32: the C++ code is built without them,
# which also makes libc++ end the program where it would throw (_LIBCPP_NO_EXCEPTIONS).
set(CMAKE_CXX_FLAGS_INIT
    "-nostdlibinc -isystem /usr/include/wasm32-wasi/c++/v1 -idirafter /usr/include/wasm32-wasi -fno-exceptions")
# The flags above reach the link too, where clang warns that the include flags are unused.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wno-unused-command-line-argument")

# No header or library of the build machine is found for a module: searches for them look under
# the roots only, and there are none. Programs come from the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Node runs the modules wherever the build runs a program it built: ctest, add_test and try_run
# go through CMAKE_CROSSCOMPILING_EMULATOR.
find_program(POKERHILFE_NODE NAMES node nodejs DOC "Node.js, which runs the WebAssembly modules")
if(POKERHILFE_NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${POKERHILFE_NODE};${CMAKE_CURRENT_LIST_DIR}/../tests/wasi/run.mjs")
endif()
