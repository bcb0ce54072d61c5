# What a packager asks of the link in CMAKE_EXE_LINKER_FLAGS, read before project() enables the
# languages (Linkage.cmake says what each link makes, and checks the rest):
#   POKERHILFE_LINKAGE_REQUEST  static-pie, static or nothing.
#
# Asked for both, the configuration stops here. Asked for -static-pie, the compiler checks of
# project() compile without linking, so that a toolchain that cannot link a static PIE reaches
# Linkage.cmake, which says so, instead of failing those checks with a linker error.
separate_arguments(pokerhilfe_linker_flags UNIX_COMMAND "${CMAKE_EXE_LINKER_FLAGS}")
set(POKERHILFE_LINKAGE_REQUEST "")
if("-static-pie" IN_LIST pokerhilfe_linker_flags AND "-static" IN_LIST pokerhilfe_linker_flags)
  message(FATAL_ERROR "CMAKE_EXE_LINKER_FLAGS asks for both -static and -static-pie: keep "
                      "-static-pie for a static position-independent program, or -static for "
                      "one at a fixed address.")
elseif("-static-pie" IN_LIST pokerhilfe_linker_flags)
  set(POKERHILFE_LINKAGE_REQUEST static-pie)
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
elseif("-static" IN_LIST pokerhilfe_linker_flags)
  set(POKERHILFE_LINKAGE_REQUEST static)
endif()
