# Run by CPack on the folder it is about to pack (CPACK_PRE_BUILD_SCRIPTS): gives every file and
# folder the time of SOURCE_DATE_EPOCH, or of 1 January 2000 where that is not set, so that the
# package does not record when it was built.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(epoch 946684800)
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(entry IN LISTS entries ITEMS "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  execute_process(COMMAND touch -h -d "@${epoch}" "${entry}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
