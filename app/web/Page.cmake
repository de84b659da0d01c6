# The browser build's executable: swingcut.js + swingcut.wasm + swingcut.data (the assets, packed by
# the linker), and the page that loads them, all in SC_WEB_OUTPUT (scripts/web.sh: build/web/).
set(SC_WEB_OUTPUT ${CMAKE_BINARY_DIR}/page CACHE PATH "Folder the page is written to")

add_executable(swingcut ${CMAKE_CURRENT_SOURCE_DIR}/web_main.cpp)
target_link_libraries(swingcut PRIVATE swingcut_app)
set_target_properties(swingcut PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SC_WEB_OUTPUT})

target_link_options(swingcut PRIVATE
  # WebGL 2 is OpenGL ES 3.0, what the renderer is written for.
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  # SDL's audio starts the page's audio context on the first tap through these; the names (which
  # start with "$") are read from a file, out of reach of the shell's and ninja's quoting.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library_funcs.json
  "-sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]"
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js"
  # The canvas's pixel ratio from the page's pixel budget (library_pixels.js says how).
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/library_pixels.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
set_property(TARGET swingcut APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js
                                                         ${CMAKE_CURRENT_SOURCE_DIR}/web/library_pixels.js)

# The assets are packed at link time: a changed asset must re-link.
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET swingcut APPEND PROPERTY LINK_DEPENDS ${asset_files})

# The page around the game: its own files and icons, the service worker and the list of sizes,
# and precompressed copies of everything (finish_page.py says what and why).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(sc_page_files ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_CURRENT_SOURCE_DIR}/web/loader.js
    ${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js.in
    ${CMAKE_CURRENT_SOURCE_DIR}/web/finish_page.py)
set_property(TARGET swingcut APPEND PROPERTY LINK_DEPENDS ${sc_page_files})
add_custom_command(TARGET swingcut POST_BUILD
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/finish_page.py ${SC_WEB_OUTPUT}
          ${CMAKE_CURRENT_SOURCE_DIR}/web ${PROJECT_SOURCE_DIR}/packaging/linux/icons
  VERBATIM)
