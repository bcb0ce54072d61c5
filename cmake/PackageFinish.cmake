# Run by CPack on the folder it is about to pack (CPACK_PRE_BUILD_SCRIPTS).
#
# A Debian package takes its dependencies from dpkg-shlibdeps; without it, CPack would make a
# package that depends on nothing, and only note it. That stops here instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(dpkg_shlibdeps dpkg-shlibdeps)
  if(NOT dpkg_shlibdeps)
    message(FATAL_ERROR "dpkg-shlibdeps is missing (Debian package dpkg-dev): without it the "
                        "Debian package would not say which libraries the program needs.")
  endif()
endif()
#
# A Linux program keeps, even stripped, the .comment section in which every compiler it was
# built with wrote its name: nothing the program needs, and Debian's tools remove it; so does
# this, with objcopy.
#
# Then every file and folder gets the time of SOURCE_DATE_EPOCH, or of 1 January 2000 where that
# is not set, so that the package does not record when it was built.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER programs INCLUDE REGEX "/bin/pokerhilfe$")
if(CPACK_POKERHILFE_OBJCOPY)
  foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_POKERHILFE_OBJCOPY}" --remove-section=.comment "${program}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()

# A Linux tarball has the users' README once more at its top, where a person who unpacks it
# looks first.
if(CPACK_GENERATOR STREQUAL "TGZ" AND CPACK_POKERHILFE_TOP_README)
  file(COPY "${CPACK_POKERHILFE_TOP_README}" DESTINATION "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(epoch 946684800)
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(entry IN LISTS entries ITEMS "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  execute_process(COMMAND touch -h -d "@${epoch}" "${entry}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
