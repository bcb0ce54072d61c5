# Cross build for Linux on little-endian 64-bit POWER (ppc64el), with Debian's cross
# compiler, run under qemu-user.
#
#   cmake -S . -B build/ppc64el -DCMAKE_TOOLCHAIN_FILE=cmake/linux-ppc64el.cmake
#
# long double is IBM's double-double (two doubles, 106 bits), not an IEEE format.

set(POKERHILFE_CROSS_TRIPLET powerpc64le-linux-gnu)
set(POKERHILFE_CROSS_PROCESSOR ppc64le)
set(POKERHILFE_CROSS_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-qemu.cmake)
