# What the toolchain files for Linux on other processors have in common; each of them sets
#
#   POKERHILFE_CROSS_TRIPLET     Debian's name of the target, the prefix of its cross compilers
#                                (aarch64-linux-gnu, ...)
#   POKERHILFE_CROSS_PROCESSOR   CMAKE_SYSTEM_PROCESSOR of the target (aarch64, ...)
#   POKERHILFE_CROSS_QEMU        qemu-user's program for the target (qemu-aarch64, ...)
#
# and then includes this file. The compilers are Debian's cross compilers (packages
# crossbuild-essential-<architecture>); the programs are linked statically and run under
# qemu-user (package qemu-user), so that neither needs the target's shared libraries here.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${POKERHILFE_CROSS_PROCESSOR})

# C as well as C++: GoogleTest's CMakeLists.txt enables both languages.
set(CMAKE_C_COMPILER ${POKERHILFE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${POKERHILFE_CROSS_TRIPLET}-g++)

# Headers and libraries come from the target's tree only; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${POKERHILFE_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Statically linked, a program needs neither the target's dynamic loader nor its libraries, so
# qemu-user runs it without a sysroot (-L). What the C library loads at run time is still
# missing: iconv's gconv modules, for one.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# qemu-user runs the target's programs wherever the build runs a program it built: ctest,
# add_test and try_run go through CMAKE_CROSSCOMPILING_EMULATOR.
find_program(POKERHILFE_QEMU NAMES ${POKERHILFE_CROSS_QEMU}
             DOC "qemu-user's program that runs the target's programs")
if(POKERHILFE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${POKERHILFE_QEMU}")
endif()
