# Cross build for Linux on 32-bit x86 with Debian's cross compiler, run under qemu-user.
#
#   cmake -S . -B build/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686.cmake
#
# Debian's i686 baseline has no SSE: double arithmetic runs on the x87, in its 64-bit
# significand (FLT_EVAL_METHOD 2).

set(POKERHILFE_CROSS_TRIPLET i686-linux-gnu)
set(POKERHILFE_CROSS_PROCESSOR i686)
set(POKERHILFE_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-qemu.cmake)
