# Installation and the Debian package: `cmake --install BUILD --prefix P` lays the game out as a
# Linux desktop expects it, and `cpack -G DEB` (from a release build) packs the same tree.
#
#   P/games/swingcut                             Debian's place for games (on the PATH of a desktop)
#   P/bin/swingcut -> ../games/swingcut          a link for prefixes whose games/ is not on the PATH
#                                                (~/.local); not in the package
#   P/share/swingcut/assets/...                  found by the executable as ../share/swingcut/assets
#   P/share/applications/ID.desktop, P/share/metainfo/ID.metainfo.xml
#   P/share/icons/hicolor/NxN/apps/ID.png        16 … 512, drawn by tools/make_icons.py
#   P/share/man/man6/swingcut.6.gz
#   P/share/doc/swingcut/                        LICENSE, THIRD_PARTY_NOTICES, CHANGELOG.md, copyright,
#                                                changelog.gz (Debian's format, packaging/debian)
#   P/share/swingcut/screenshots/play.png        the screenshot the AppStream metadata shows
#
# The folder names are fixed (not GNUInstallDirs' variables) because the executable finds its assets
# by this relative layout, wherever the prefix is.
if(NOT TARGET swingcut OR EMSCRIPTEN)
  return()
endif()

set(SC_APP_ID com.example.swingcut)
set(SC_PACKAGING ${PROJECT_SOURCE_DIR}/packaging/linux)

install(TARGETS swingcut RUNTIME DESTINATION games)
install(CODE [[
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(CREATE_LINK ../games/swingcut "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/swingcut" SYMBOLIC)
]] COMPONENT prefix_link)
install(FILES ${SC_PACKAGING}/screenshots/play.png DESTINATION share/swingcut/screenshots)

# The release build gets the hardening Debian builds its packages with (stack protector, fortified
# functions, read-only relocations bound at load, position-independent executable), as
# dpkg-buildflags gives them on this machine; only those flags, the optimisation stays the
# project's. Sanitizer and fuzzing builds keep their own instrumentation instead.
find_program(SC_DPKG_BUILDFLAGS dpkg-buildflags)
if(SC_DPKG_BUILDFLAGS AND NOT SC_SANITIZE AND NOT SC_FUZZ)
  set(sc_hardening_env DEB_BUILD_MAINT_OPTIONS=hardening=+all)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${sc_hardening_env} ${SC_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE sc_flags OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    separate_arguments(sc_flags UNIX_COMMAND "${sc_flags}")
    list(FILTER sc_flags INCLUDE REGEX "^(-fstack-protector|-fstack-clash|-fcf-protection|-D_FORTIFY_SOURCE|-Wl,-z,|-fPIE|-pie|-Wformat|-Werror=format-security)")
    set(sc_hardening_${kind} ${sc_flags})
  endforeach()
  target_compile_options(sc_options INTERFACE
    "$<$<CONFIG:Release>:${sc_hardening_CPPFLAGS};${sc_hardening_CXXFLAGS}>")
  target_link_options(sc_options INTERFACE "$<$<CONFIG:Release>:${sc_hardening_LDFLAGS}>")
  set_property(TARGET swingcut PROPERTY POSITION_INDEPENDENT_CODE ON)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/swingcut/assets)

install(FILES ${SC_PACKAGING}/${SC_APP_ID}.desktop DESTINATION share/applications)
configure_file(${SC_PACKAGING}/${SC_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/${SC_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${SC_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${SC_PACKAGING}/icons/${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${SC_APP_ID}.png)
endforeach()

# The manual page carries the version; Debian keeps manual pages gzipped (-n: no name or time stamp
# inside, so the package is the same bytes for the same sources).
configure_file(${SC_PACKAGING}/swingcut.6.in ${CMAKE_BINARY_DIR}/packaging/swingcut.6 @ONLY)
find_program(SC_GZIP gzip)
if(SC_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/swingcut.6.gz
                     COMMAND ${SC_GZIP} -9nc ${CMAKE_BINARY_DIR}/packaging/swingcut.6 > ${CMAKE_BINARY_DIR}/packaging/swingcut.6.gz
                     DEPENDS ${CMAKE_BINARY_DIR}/packaging/swingcut.6 VERBATIM)
  add_custom_target(swingcut_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/swingcut.6.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/swingcut.6.gz DESTINATION share/man/man6)
else()
  install(FILES ${CMAKE_BINARY_DIR}/packaging/swingcut.6 DESTINATION share/man/man6)
endif()

# Debian looks for a package's licences in /usr/share/doc/PACKAGE/copyright: the game's own licence
# followed by the notices of everything it is built with.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE sc_license)
file(READ ${PROJECT_SOURCE_DIR}/THIRD_PARTY_NOTICES sc_notices)
file(WRITE ${CMAKE_BINARY_DIR}/packaging/copyright "${sc_license}\n\n${sc_notices}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD_PARTY_NOTICES)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD_PARTY_NOTICES ${PROJECT_SOURCE_DIR}/CHANGELOG.md
              ${CMAKE_BINARY_DIR}/packaging/copyright
        DESTINATION share/doc/swingcut)

# Debian's changelog of a native package: /usr/share/doc/PACKAGE/changelog.gz, gzipped like the
# manual page.
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
if(SC_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                     COMMAND ${SC_GZIP} -9nc ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                     DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)
  add_custom_target(swingcut_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/swingcut)
endif()

# The package. Its dependencies come from dpkg-shlibdeps over the executable, so they follow the
# libraries actually linked. Mesa's drivers are loaded at run time (no link to see), so they are a
# recommendation: without them the game still plays headless, but opens no window.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME swingcut)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Swing Cut developers")
set(CPACK_PACKAGE_CONTACT "The Swing Cut developers <games@swingcut.example.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://swingcut.example.com")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger 3D game: swing a long blade and cut everything on the road")
set(CPACK_PACKAGE_DESCRIPTION "A runner carries a long blade on its arm along a curved road. Slide a
finger or the mouse sideways to swing the arm: everything the blade sweeps
is cut in two. Pickups grow the blade, a finale of fruit ends each level,
and the coins won unlock blades and outfits in the shop.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is opened at run time (analytics delivery), so the library scan cannot see it; the game
# plays without it and says so when a collector is set.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libcurl4")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package holds the default component only: the bin/ link is for other prefixes.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};SwingCut;Unspecified;/")
include(CPack)
