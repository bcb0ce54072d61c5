# Cross build for Linux on 32-bit ARM with hardware floating point (armhf), with Debian's
# cross compiler, run under qemu-user.
#
#   cmake -S . -B build/armhf -DCMAKE_TOOLCHAIN_FILE=cmake/linux-armhf.cmake
#
# ARMv7 with VFP; long double is double. The floating-point status and control register (FPSCR)
# holds the comparison flags too.

set(POKERHILFE_CROSS_TRIPLET arm-linux-gnueabihf)
set(POKERHILFE_CROSS_PROCESSOR arm)
set(POKERHILFE_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-qemu.cmake)
