# Installing the program and packing it. `cmake --install` and the packages carry the program,
# the licence and the documentation:
#
#   Linux (.tar.gz, .deb)  bin/pokerhilfe; share/doc/pokerhilfe/README.gz (the users' README, in
#                          German and English, dist/linux/README.txt) and LICENSE;
#                          share/man/man1/pokerhilfe.1.gz and share/man/de/man1/pokerhilfe.1.gz.
#                          The .tar.gz has the README once more at its top, as README.txt; the
#                          .deb carries Debian's machine-readable copyright file and its
#                          changelog.gz in place of LICENSE. The .tar.gz is made from a program
#                          linked as a whole (-static-pie), the .deb from one that uses the
#                          system's libraries, as Debian wants: two builds, `cpack -G TGZ` in
#                          the one and `cpack -G DEB` in the other.
#   Windows (.zip)         pokerhilfe.exe with a README.txt for Windows users, LICENSE.txt and
#                          THIRD-PARTY-NOTICES.txt, with Windows line ends, side by side.
#   the web page (.zip)    index.html, sw.js, manifest.webmanifest, icon.svg and the PNG icons
#                          (POKERHILFE_WEB_FILES, cmake/Web.cmake) with a README.txt, LICENSE.txt and THIRD-PARTY-NOTICES.txt, side by
#                          side, as they go onto a web server.
#
# Documentation and manual pages are compressed with gzip -9n, as Debian's policy asks, and
# every packed file gets the time of SOURCE_DATE_EPOCH: the same commit gives the same bytes.

set(pokerhilfe_dist "${PROJECT_SOURCE_DIR}/dist")

if(WASI)
  # The page, where Web.cmake builds it, and its texts; the README with the version filled in.
  if(NOT TARGET web)
    return()
  endif()
  set(POKERHILFE_VERSION "${PROJECT_VERSION}")
  configure_file("${pokerhilfe_dist}/web/README.txt" "${PROJECT_BINARY_DIR}/dist/README.txt" @ONLY)
  configure_file("${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_BINARY_DIR}/dist/LICENSE.txt" COPYONLY)
  install(FILES ${POKERHILFE_WEB_FILES} "${PROJECT_BINARY_DIR}/dist/README.txt" "${PROJECT_BINARY_DIR}/dist/LICENSE.txt"
                "${pokerhilfe_dist}/web/THIRD-PARTY-NOTICES.txt"
          DESTINATION . COMPONENT program)
elseif(WIN32)
  # The texts with carriage return and line feed line ends, for Notepad; the README with the
  # version filled in.
  set(POKERHILFE_VERSION "${PROJECT_VERSION}")
  set(pokerhilfe_windows_texts "")
  foreach(text IN ITEMS windows/README.txt:README.txt ../LICENSE:LICENSE.txt
                        windows/THIRD-PARTY-NOTICES.txt:THIRD-PARTY-NOTICES.txt)
    string(REPLACE ":" ";" text "${text}")
    list(GET text 0 source)
    list(GET text 1 target)
    file(READ "${pokerhilfe_dist}/${source}" content)
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/dist/${target}" CONTENT "${content}" @ONLY
         NEWLINE_STYLE CRLF)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${pokerhilfe_dist}/${source}")
    list(APPEND pokerhilfe_windows_texts "${PROJECT_BINARY_DIR}/dist/${target}")
  endforeach()
  install(TARGETS pokerhilfe RUNTIME DESTINATION . COMPONENT program)
  install(FILES ${pokerhilfe_windows_texts} DESTINATION . COMPONENT program)
else()
  find_program(POKERHILFE_GZIP gzip DOC "gzip, to compress the documentation and manual pages")
  if(NOT POKERHILFE_GZIP)
    message(FATAL_ERROR "gzip was not found; the documentation and manual pages are installed "
                        "compressed with it (Debian: gzip).")
  endif()
  # The users' README with the version filled in.
  set(POKERHILFE_VERSION "${PROJECT_VERSION}")
  configure_file("${pokerhilfe_dist}/linux/README.txt" "${PROJECT_BINARY_DIR}/dist/README.txt"
                 @ONLY)
  # Each file compressed into dist/ of the build folder, as part of "all": the source, and the
  # name of the compressed file there.
  set(pokerhilfe_compressed "")
  foreach(document IN ITEMS ${PROJECT_BINARY_DIR}/dist/README.txt:README.gz
                            ${pokerhilfe_dist}/man/pokerhilfe.1:man/pokerhilfe.1.gz
                            ${pokerhilfe_dist}/man/de/pokerhilfe.1:man/de/pokerhilfe.1.gz
                            ${pokerhilfe_dist}/debian/changelog:debian/changelog.gz)
    string(REPLACE ":" ";" document "${document}")
    list(GET document 0 source)
    list(GET document 1 output)
    set(output "${PROJECT_BINARY_DIR}/dist/${output}")
    get_filename_component(folder "${output}" DIRECTORY)
    get_filename_component(name "${source}" NAME)
    add_custom_command(OUTPUT "${output}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
      COMMAND ${CMAKE_COMMAND} "-DGZIP=${POKERHILFE_GZIP}" "-DINPUT=${source}"
              "-DOUTPUT=${output}" -P "${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake"
      DEPENDS "${source}" "${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake"
      COMMENT "Compressing ${name}" VERBATIM)
    list(APPEND pokerhilfe_compressed "${output}")
  endforeach()
  add_custom_target(pokerhilfe_documents ALL DEPENDS ${pokerhilfe_compressed})

  set(doc "${CMAKE_INSTALL_DOCDIR}")
  set(built "${PROJECT_BINARY_DIR}/dist")
  install(TARGETS pokerhilfe RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT program)
  install(FILES "${built}/README.gz" DESTINATION "${doc}" COMPONENT program)
  install(FILES "${built}/man/pokerhilfe.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1"
          COMPONENT program)
  install(FILES "${built}/man/de/pokerhilfe.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/de/man1"
          COMPONENT program)
  install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${doc}" COMPONENT licence)
  # Only in the Debian package, which says the same as LICENSE in Debian's own form.
  install(FILES "${pokerhilfe_dist}/debian/copyright" DESTINATION "${doc}" COMPONENT debian
          EXCLUDE_FROM_ALL)
  install(FILES "${built}/debian/changelog.gz" DESTINATION "${doc}" COMPONENT debian
          EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME pokerhilfe)
set(CPACK_PACKAGE_VENDOR "the pokerhilfe developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY pokerhilfe)
# The files keep their own permissions; folders get the usual ones.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Run on the folder about to be packed: no section that a stripped program does not need, and
# every file with the time of SOURCE_DATE_EPOCH, so that two builds of the same commit give the
# same package.
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/PackageFinish.cmake")
set(CPACK_POKERHILFE_OBJCOPY "${CMAKE_OBJCOPY}")
# The archives hold what `cmake --install` installs, and a Linux tarball its README.txt at the top
# (PackageFinish.cmake puts it there); the .deb, in one package, the program and the Debian files
# instead of the licence.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program debian)
if(NOT WIN32 AND NOT WASI)
  set(CPACK_POKERHILFE_TOP_README "${PROJECT_BINARY_DIR}/dist/README.txt")
endif()

if(WASI)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME web)
elseif(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR TGZ DEB)
  # The processor as people name it; 32-bit ARM by Debian's name of its hardware-float port.
  set(pokerhilfe_processor "${CMAKE_SYSTEM_PROCESSOR}")
  if(CMAKE_LIBRARY_ARCHITECTURE MATCHES "gnueabihf$")
    set(pokerhilfe_processor armhf)
  endif()
  set(CPACK_SYSTEM_NAME "linux-${pokerhilfe_processor}")
  # Debian: the dependencies are read off the program's shared libraries by dpkg-shlibdeps.
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the pokerhilfe developers <pokerhilfe@example.org>")
  # The extended description, below the summary, wrapped at 80 columns as Debian's tools show
  # it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "A small console program for poker players. It shows a menu of betting\n"
      "situations, asks for the big blind, the bet, a number of players or the pot,\n"
      "and writes the amount to raise to or to bet, in chips. All its texts are in\n"
      "German.")
  string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
endif()
set(CPACK_PACKAGE_FILE_NAME "pokerhilfe-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}")

include(CPack)
