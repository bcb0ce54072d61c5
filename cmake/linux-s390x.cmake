# Cross build for Linux on IBM Z (s390x) with Debian's cross compiler, run under qemu-user.
#
#   cmake -S . -B build/s390x -DCMAKE_TOOLCHAIN_FILE=cmake/linux-s390x.cmake
#
# The one big-endian target: every byte order assumption shows here.

set(POKERHILFE_CROSS_TRIPLET s390x-linux-gnu)
set(POKERHILFE_CROSS_PROCESSOR s390x)
set(POKERHILFE_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-qemu.cmake)
