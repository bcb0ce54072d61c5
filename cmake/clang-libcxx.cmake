# Native build with Clang on LLVM's C++ library, libc++, instead of GCC's libstdc++: the
# standard library of macOS, here on Linux (Debian's packages clang and libc++-14-dev).
#
#   cmake -S . -B build/libcxx -DCMAKE_TOOLCHAIN_FILE=cmake/clang-libcxx.cmake
#
# GoogleTest is then compiled from source (cmake/Testing.cmake): Debian's prebuilt one is built
# against libstdc++.

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)

# CMake passes CMAKE_CXX_FLAGS to the compiler and to the link, which both need the flag: the
# headers of libc++, and libc++ with libc++abi in place of libstdc++.
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
