# The protections that distributions build their programs with, for everything this build
# compiles and links, where the compiler and linker have them (each is checked first):
#
#   -fstack-protector-strong     a canary before the return address of every function with an
#                                array or an address taken, checked on return
#   -fstack-clash-protection     no stack growth that jumps over the guard page
#   -fcf-protection              Intel CET: indirect jumps land on marked targets only (x86)
#   -D_FORTIFY_SOURCE=2          the C library's functions check the sizes the compiler knows
#                                (optimised builds, with glibc, and not under the sanitizers)
#   -z relro, -z now             ELF: relocations read-only after start, all resolved at once
#   position-independent program, where the compiler does not make one anyway (ASLR); a
#                                static one with -static-pie, none with -static (Linkage.cmake)
#   --dynamicbase, --high-entropy-va, --nxcompat
#                                Windows: ASLR with 64-bit addresses, and no code in data (DEP)
#
# A packager's CMAKE_POSITION_INDEPENDENT_CODE=OFF is kept. WebAssembly
# needs none of these: its call stack, return addresses included, lies outside the memory that
# a program can write, its code is never in that memory, and an indirect call reaches only
# functions of the type it names.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

if(MSVC OR WASI)
  return()
endif()

# On Windows the stack protector only: MinGW's GCC 12 accepts stack clash protection but fails
# on it where a function's stack frame meets Windows' exception unwinding (an internal compiler
# error in seh_emit_stackalloc), and Windows marks CET in other ways.
set(pokerhilfe_compile_protections -fstack-protector-strong)
if(NOT WIN32)
  list(APPEND pokerhilfe_compile_protections -fstack-clash-protection -fcf-protection)
endif()
foreach(flag IN LISTS pokerhilfe_compile_protections)
  string(MAKE_C_IDENTIFIER "POKERHILFE_HAS${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    add_compile_options(${flag})
  endif()
endforeach()
if(MINGW AND POKERHILFE_HAS_fstack_protector_strong)
  # MinGW's GCC brings the canary's check in a library of its own, libssp, linked by the flag.
  add_link_options(-fstack-protector-strong)
endif()

if(NOT WIN32 AND NOT POKERHILFE_SANITIZE AND NOT POKERHILFE_BUILD_FUZZERS
   AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  # Only where the compiler optimises, which fortification needs; a compiler that defines it
  # by itself gets this level instead.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

if(WIN32)
  foreach(flag IN ITEMS --dynamicbase --high-entropy-va --nxcompat)
    string(MAKE_C_IDENTIFIER "POKERHILFE_LINKS${flag}" known)
    check_linker_flag(CXX "LINKER:${flag}" ${known})
    if(${known})
      add_link_options("LINKER:${flag}")
    endif()
  endforeach()
elseif(NOT APPLE)
  check_linker_flag(CXX "LINKER:-z,relro,-z,now" POKERHILFE_LINKS_RELRO_NOW)
  if(POKERHILFE_LINKS_RELRO_NOW)
    add_link_options("LINKER:-z,relro,-z,now")
  endif()
  if(POKERHILFE_LINKAGE STREQUAL "static-pie")
    # Position-independent code, linked by -static-pie itself: check_pie_supported would have
    # CMake add -pie after it, which undoes -static-pie and makes a dynamic program again.
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  elseif(NOT POKERHILFE_LINKAGE STREQUAL "static")
    check_pie_supported(LANGUAGES CXX)
    if(NOT DEFINED CACHE{CMAKE_POSITION_INDEPENDENT_CODE})
      set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    endif()
  endif()
endif()
