# The C++ runtime in the program. Loading the shared libstdc++ and libgcc at start costs more
# than everything the program does before its first menu, so a release build links them in:
# the program then loads the C library alone and starts as fast as a C program.
# Distributions that want the shared runtime turn this off with
# -DPOKERHILFE_STATIC_CXX_RUNTIME=OFF. (The Windows build is linked wholly statically by its
# toolchain file, as a bare Windows has none of these libraries.)
option(POKERHILFE_STATIC_CXX_RUNTIME "Link the C++ runtime into release builds of the program" ON)

function(pokerhilfe_link_runtime target)
  if(WASI)
    # A WebAssembly module holds all of its code: it has no shared libraries to choose from.
    # What a page downloads is kept small: a release module leaves out the names of its
    # functions and its debug information.
    target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-Wl,--strip-all>)
    return()
  endif()
  # A program linked as a whole holds the runtime anyway (Linkage.cmake); -static-libstdc++
  # would add -Bdynamic after it and make the C library a shared library again.
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" OR WIN32 OR APPLE
     OR NOT POKERHILFE_LINKAGE STREQUAL "dynamic")
    return()
  endif()
  set(release $<CONFIG:Release,MinSizeRel>)
  if(POKERHILFE_STATIC_CXX_RUNTIME)
    # -static-libstdc++ and -static-libgcc: the C++ standard library and the compiler's support
    # library as archives; the C library stays shared.
    target_link_options(${target} PRIVATE $<${release}:-static-libstdc++ -static-libgcc>)
  endif()
  # --as-needed: no shared library that the program does not call into, such as the maths
  # library that the C++ compiler adds on its own.
  target_link_options(${target} PRIVATE $<${release}:LINKER:--as-needed>)
endfunction()
