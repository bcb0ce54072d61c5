# Cross build for Linux on 64-bit ARM (AArch64) with Debian's cross compiler, run under qemu-user.
#
#   cmake -S . -B build/aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-aarch64.cmake
#
# long double has a 113-bit significand here (IEEE binary128, in software).

set(POKERHILFE_CROSS_TRIPLET aarch64-linux-gnu)
set(POKERHILFE_CROSS_PROCESSOR aarch64)
set(POKERHILFE_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-qemu.cmake)
