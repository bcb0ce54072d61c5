# Installing the program and packing it: `cmake --install` puts the program into bin/ and the
# README into the documentation folder; `cpack` makes a .tar.gz and a Debian package on Linux,
# and a zip on Windows, named with the version.
#
# On Windows the zip holds the program and the README, with Windows line ends, side by side:
# what a Windows user unpacks and starts.

if(WIN32)
  set(pokerhilfe_program_folder .)
  set(pokerhilfe_document_folder .)
  # The README with carriage return and line feed line ends, as README.txt for Notepad.
  set(pokerhilfe_readme "${PROJECT_BINARY_DIR}/README.txt")
  file(READ "${PROJECT_SOURCE_DIR}/README.md" pokerhilfe_readme_text)
  file(CONFIGURE OUTPUT "${pokerhilfe_readme}" CONTENT "${pokerhilfe_readme_text}" @ONLY
       NEWLINE_STYLE CRLF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/README.md")
else()
  set(pokerhilfe_program_folder "${CMAKE_INSTALL_BINDIR}")
  set(pokerhilfe_document_folder "${CMAKE_INSTALL_DOCDIR}")
  set(pokerhilfe_readme "${PROJECT_SOURCE_DIR}/README.md")
endif()

install(TARGETS pokerhilfe RUNTIME DESTINATION "${pokerhilfe_program_folder}")
install(FILES "${pokerhilfe_readme}" DESTINATION "${pokerhilfe_document_folder}")

set(CPACK_PACKAGE_NAME pokerhilfe)
set(CPACK_PACKAGE_VENDOR "pokerhilfe")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY pokerhilfe)
# The files keep their own permissions; folders get the usual ones.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Every file in a package gets the same time stamp, that of SOURCE_DATE_EPOCH, so that two
# builds of the same commit give the same package.
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/PackageTimestamps.cmake")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_SYSTEM_NAME "linux-${CMAKE_SYSTEM_PROCESSOR}")
  # Debian: the dependencies are read off the program's shared libraries by dpkg-shlibdeps.
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "pokerhilfe developers <pokerhilfe@example.org>")
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "A small console program for poker players. It shows a menu of betting situations, asks\n"
      "for the big blind, the bet, a number of players or the pot, and writes the amount to\n"
      "raise to or to bet, in chips. All its texts are in German.")
  string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
endif()
set(CPACK_PACKAGE_FILE_NAME "pokerhilfe-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}")

include(CPack)
