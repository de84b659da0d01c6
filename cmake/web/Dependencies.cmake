# The browser build's libraries, under the same target names the native build finds, so every
# engine folder links the same way on both. scripts/web.sh passes:
#   SC_WEB_PREFIX    Bullet, SDL2 and SDL2_mixer compiled for the browser from Debian's sources
#   SC_WEB_HEADERS   a folder of links to the header-only libraries under /usr/include (that folder
#                    itself must stay off the path: it would bring glibc's headers with it)
if(NOT SC_WEB_PREFIX OR NOT SC_WEB_HEADERS)
  message(FATAL_ERROR "The browser build is made by scripts/web.sh (it supplies SC_WEB_PREFIX and SC_WEB_HEADERS)")
endif()
list(APPEND CMAKE_PREFIX_PATH ${SC_WEB_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${SC_WEB_PREFIX})

# NO_DEFAULT_PATH: the toolchain carries an SDL2 package of its own that downloads a port.
find_package(SDL2 CONFIG REQUIRED PATHS ${SC_WEB_PREFIX}/lib/cmake NO_DEFAULT_PATH)
find_package(SDL2_mixer CONFIG REQUIRED PATHS ${SC_WEB_PREFIX}/lib/cmake NO_DEFAULT_PATH)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer ALIAS SDL2_mixer::SDL2_mixer-static)
endif()

function(sc_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${SC_WEB_HEADERS} ${ARGN})
endfunction()

# The compiled parts of stb and tinygltf (Debian ships them as shared libraries the browser cannot
# load): their implementations, once, from the same headers. The Ogg Vorbis decoder is compiled
# under names of its own (stb_vorbis_names.h), beside SDL_mixer's differently built copy.
set(SC_WEB_VORBIS_NAMES "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/stb_vorbis_names.h")
add_library(sc_web_header_code STATIC ${PROJECT_SOURCE_DIR}/cmake/third_party/stb.cpp
                                      ${PROJECT_SOURCE_DIR}/cmake/third_party/tinygltf.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/stb_vorbis.c)
target_include_directories(sc_web_header_code SYSTEM PRIVATE ${SC_WEB_HEADERS} ${SC_WEB_HEADERS}/stb)
target_compile_options(sc_web_header_code PRIVATE -w $<$<COMPILE_LANGUAGE:CXX>:-fwasm-exceptions> ${SC_WEB_VORBIS_NAMES})

sc_web_headers(glm::glm)
sc_web_headers(nlohmann_json::nlohmann_json)
sc_web_headers(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
sc_web_headers(cxxopts::cxxopts)
sc_web_headers(PkgConfig::STB ${SC_WEB_HEADERS}/stb)
target_link_libraries(PkgConfig::STB INTERFACE sc_web_header_code)
target_compile_options(PkgConfig::STB INTERFACE ${SC_WEB_VORBIS_NAMES})
sc_web_headers(TinyGLTF::TinyGLTF)
target_link_libraries(TinyGLTF::TinyGLTF INTERFACE sc_web_header_code)
# WebGL 2 comes with the toolchain; there is no EGL and no epoxy in a page.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
add_library(OpenGL::EGL INTERFACE IMPORTED GLOBAL)

add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${SC_WEB_PREFIX}/include/bullet)
foreach(lib BulletDynamics BulletCollision LinearMath)
  find_library(SC_WEB_${lib} ${lib} PATHS ${SC_WEB_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
  target_link_libraries(PkgConfig::BULLET INTERFACE ${SC_WEB_${lib}})
endforeach()
