# The web page, in a WebAssembly build: the program's module made to wait for input in a
# browser, and the page that runs it.
#
#   pokerhilfe-async.wasm  the module after binaryen's asyncify, for its one import fd_read: a
#                          read may then unwind the module's stack and be wound up again later,
#                          which the page's WASI host does while it waits for the user. Under a
#                          host that never unwinds (Node's node:wasi), it runs as the module does.
#   the page               index.html with everything in it, and beside it the manifest, the
#                          service worker, the icon and its PNGs (rendered by librsvg's
#                          rsvg-convert), made by web/build.mjs (Node) in POKERHILFE_WEB_DIR.
find_program(POKERHILFE_WASM_OPT wasm-opt
             DOC "binaryen's optimiser, which makes the module wait for input in a browser")
find_program(POKERHILFE_RSVG_CONVERT rsvg-convert
             DOC "librsvg's renderer, which makes the home screens' PNG icons of the SVG")
set(POKERHILFE_WEB_DIR "${PROJECT_BINARY_DIR}/web" CACHE PATH "The folder the page is built into")
if(NOT POKERHILFE_WASM_OPT OR NOT POKERHILFE_NODE OR NOT POKERHILFE_RSVG_CONVERT)
  message(STATUS "The web page is not built: it needs wasm-opt (Debian: binaryen), "
                 "rsvg-convert (Debian: librsvg2-bin) and Node")
  return()
endif()

set(pokerhilfe_async_module "${PROJECT_BINARY_DIR}/pokerhilfe-async.wasm")
add_custom_command(
  OUTPUT "${pokerhilfe_async_module}"
  COMMAND "${POKERHILFE_WASM_OPT}" $<TARGET_FILE:pokerhilfe> --asyncify
          --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read -Oz
          -o "${pokerhilfe_async_module}"
  DEPENDS pokerhilfe
  COMMENT "Making the module wait for input in a browser (asyncify)"
  VERBATIM)
add_custom_target(pokerhilfe_async ALL DEPENDS "${pokerhilfe_async_module}")

# The page's files, as they go onto a web server (Packaging.cmake packs them).
set(POKERHILFE_WEB_FILES "")
foreach(file IN ITEMS index.html sw.js manifest.webmanifest icon.svg icon-192.png icon-512.png
                      icon-maskable-512.png apple-touch-icon.png)
  list(APPEND POKERHILFE_WEB_FILES "${POKERHILFE_WEB_DIR}/${file}")
endforeach()

file(GLOB pokerhilfe_web_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/*")
set(pokerhilfe_notices "${PROJECT_SOURCE_DIR}/dist/web/THIRD-PARTY-NOTICES.txt")
add_custom_command(
  OUTPUT ${POKERHILFE_WEB_FILES}
  COMMAND "${POKERHILFE_NODE}" "${PROJECT_SOURCE_DIR}/web/build.mjs"
          --module "${pokerhilfe_async_module}" --out "${POKERHILFE_WEB_DIR}"
          --version "${PROJECT_VERSION}" --license "${PROJECT_SOURCE_DIR}/LICENSE"
          --notices "${pokerhilfe_notices}" --rsvg-convert "${POKERHILFE_RSVG_CONVERT}"
  DEPENDS "${pokerhilfe_async_module}" ${pokerhilfe_web_sources} "${PROJECT_SOURCE_DIR}/LICENSE"
          "${pokerhilfe_notices}"
  COMMENT "Making the web page in ${POKERHILFE_WEB_DIR}"
  VERBATIM)
add_custom_target(web ALL DEPENDS "${POKERHILFE_WEB_DIR}/index.html")
