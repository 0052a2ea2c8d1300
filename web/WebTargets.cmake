# The web build's two programs, from the same libraries: the headless runner for Node
# (LEAP_WEB_HEADLESS_DIR/leapling.js, real files through Node) and the page
# (LEAP_WEB_PAGE_DIR: index.html, leapling.js, leapling.wasm, leapling.data, leapling.data.sha256).
set(LEAP_WEB_HEADLESS_DIR "${CMAKE_BINARY_DIR}/headless" CACHE PATH "Where the Node runner goes")
set(LEAP_WEB_PAGE_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page goes")

set(LEAP_WEB_LINK -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB)

add_executable(leapling_headless src/app/main.cpp)
target_link_libraries(leapling_headless PRIVATE leap_app)
target_compile_options(leapling_headless PRIVATE ${LEAP_WARNINGS})
target_link_options(leapling_headless PRIVATE ${LEAP_WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1
  -sEXIT_RUNTIME=1 --pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/node-pre.js)
set_target_properties(leapling_headless PROPERTIES OUTPUT_NAME leapling
  RUNTIME_OUTPUT_DIRECTORY ${LEAP_WEB_HEADLESS_DIR}
  LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/node-pre.js)

# `leapling` beside it runs the module with Node, so scripts take it for the desktop binary.
file(CONFIGURE OUTPUT ${LEAP_WEB_HEADLESS_DIR}/leapling CONTENT "#!/bin/sh
exec node \"$(dirname \"$0\")/leapling.js\" \"$@\"
")
file(CHMOD ${LEAP_WEB_HEADLESS_DIR}/leapling PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

add_executable(leapling_page src/app/PageMain.cpp)
target_link_libraries(leapling_page PRIVATE leap_app)
target_compile_options(leapling_page PRIVATE ${LEAP_WARNINGS})
# page-link.rsp: the browser helpers SDL's audio calls (names with a $, kept from the shell).
target_link_options(leapling_page PRIVATE ${LEAP_WEB_LINK} -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  @${CMAKE_CURRENT_SOURCE_DIR}/web/page-link.rsp
  --pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets/audio@/assets/audio"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets/levels@/assets/levels"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets/sprites@/assets/sprites")
file(GLOB_RECURSE LEAP_WEB_ASSETS CONFIGURE_DEPENDS assets/audio/* assets/levels/* assets/sprites/*)
set_target_properties(leapling_page PROPERTIES OUTPUT_NAME leapling
  RUNTIME_OUTPUT_DIRECTORY ${LEAP_WEB_PAGE_DIR}
  LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/page.js;${CMAKE_CURRENT_SOURCE_DIR}/web/page-link.rsp;${LEAP_WEB_ASSETS}")
# leapling.data.sha256 ("HASH SIZE"): the page checks the package against it before starting,
# so a cut or damaged download stops with a message rather than with broken assets.
add_custom_command(TARGET leapling_page POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${LEAP_WEB_PAGE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -DDATA=${LEAP_WEB_PAGE_DIR}/leapling.data -P ${CMAKE_CURRENT_SOURCE_DIR}/web/PackageDigest.cmake)
