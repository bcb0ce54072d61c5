# How a Linux program is linked with the C library, as a packager asks for it in
# CMAKE_EXE_LINKER_FLAGS:
#
#   (neither)     dynamically: the system's C library and its loader, as a distribution wants
#                 (the Debian package)
#   -static-pie   as a whole and position-independent: the C library and the C++ runtime linked
#                 in, no interpreter and no shared library, and still loaded at a random address
#                 with its relocations read-only. It runs on any Linux of its processor whose
#                 kernel the C library supports, whatever C library the system has, if any (the
#                 tarballs).
#   -static       as a whole at a fixed address, where the C library cannot make a static
#                 position-independent program (Debian's 32-bit ARM has no rcrt1.o); also the
#                 cross builds' tests, run under qemu-user without the target's libraries.
#
# POKERHILFE_LINKAGE says which: dynamic, static-pie or static; Hardening.cmake and Runtime.cmake
# follow it. What cannot work stops the configuration with the reason, rather than as a program
# that crashes: -static-pie beside a flag that links the C++ runtime statically into an
# otherwise dynamic program (g++ then adds -Bdynamic after it, and the C library becomes a
# shared library of a program that has no interpreter to load it), PIE switched off for
# -static-pie or on for -static, both at once (LinkageRequest.cmake, before project()), the
# shared C++ runtime in a program that holds no shared library, and -static-pie where the
# toolchain cannot make one.
include(CheckCXXSourceCompiles)

# project()'s compiler checks are over: every check from here on links, as it should.
unset(CMAKE_TRY_COMPILE_TARGET_TYPE)
set(POKERHILFE_LINKAGE dynamic)
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT POKERHILFE_LINKAGE_REQUEST)
  return()
endif()
set(POKERHILFE_LINKAGE "${POKERHILFE_LINKAGE_REQUEST}")

if(DEFINED POKERHILFE_STATIC_CXX_RUNTIME AND NOT POKERHILFE_STATIC_CXX_RUNTIME)
  message(FATAL_ERROR "POKERHILFE_STATIC_CXX_RUNTIME=OFF keeps the C++ runtime a shared "
                      "library, but a program linked with -${POKERHILFE_LINKAGE} holds no shared "
                      "library. Drop one of the two.")
endif()

# A packager's explicit choice of position-independent code, if any (the cache holds it).
if(DEFINED CACHE{CMAKE_POSITION_INDEPENDENT_CODE})
  if(POKERHILFE_LINKAGE STREQUAL "static-pie" AND NOT CMAKE_POSITION_INDEPENDENT_CODE)
    message(FATAL_ERROR "-static-pie makes a position-independent program, but "
                        "CMAKE_POSITION_INDEPENDENT_CODE is OFF. Drop one of the two, or link "
                        "with -static for a static program at a fixed address.")
  elseif(POKERHILFE_LINKAGE STREQUAL "static" AND CMAKE_POSITION_INDEPENDENT_CODE)
    message(FATAL_ERROR "-static makes a program at a fixed address, but "
                        "CMAKE_POSITION_INDEPENDENT_CODE is ON. For a static position-independent "
                        "program, link with -static-pie instead.")
  endif()
endif()

if(POKERHILFE_LINKAGE STREQUAL "static-pie")
  set(CMAKE_REQUIRED_FLAGS -fPIE)
  check_cxx_source_compiles("#include <string>\nint main() { return std::string().size() != 0; }"
                            POKERHILFE_LINKS_STATIC_PIE)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT POKERHILFE_LINKS_STATIC_PIE)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} cannot link a static position-independent program "
                        "here: its C library has no start file for one (rcrt1.o), as on Debian's "
                        "32-bit ARM. Link with -static instead.")
  endif()
endif()
message(STATUS "The program is linked as a whole: ${POKERHILFE_LINKAGE}")
