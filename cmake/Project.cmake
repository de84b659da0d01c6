# Shared compile settings for every target of the project.
add_library(sc_options INTERFACE)
# Designated initialisers of plain structs with defaults are the house style: no warning for the
# fields they leave to their defaults.
target_compile_options(sc_options INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
# GCC 12 reports -Wrestrict inside libstdc++'s std::string when optimised string code is inlined
# (GCC bug 105329, fixed in GCC 13): a false positive, seen in tests/engine/core/lifecycle_test.cpp
# under Release. Before 13 it stays a warning, so it is still printed, but no longer fails a build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(sc_options INTERFACE -Wno-error=restrict)
endif()
target_compile_definitions(sc_options INTERFACE GLM_FORCE_DEPTH_ZERO_TO_ONE=0 GLM_ENABLE_EXPERIMENTAL)
# Every test, benchmark and sample links most of the engine with its debug information; LLVM's lld
# does that in a quarter of the time of the default ld.bfd (a fifth of a debug build's CPU time went
# to linking). Where lld is missing the default linker is used.
find_program(SC_LLD ld.lld)
if(SC_LLD AND NOT EMSCRIPTEN)
  target_link_options(sc_options INTERFACE -fuse-ld=lld)
endif()
# The sanitizer builds compile at -O1 with line tables only (-g1): the sanitizers' own advice, and
# half the compile time of -O2 -g on two cores, where CI spends most of its time building; their
# reports still name file and line.
if(SC_SANITIZE OR SC_FUZZ)
  target_compile_options(sc_options INTERFACE -O1 -g1)
endif()
if(SC_SANITIZE)
  target_compile_options(sc_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(sc_options INTERFACE -fsanitize=address,undefined)
endif()
if(SC_FUZZ)
  # Every library the fuzz targets link is instrumented for coverage and checked by the address and
  # undefined-behaviour sanitizers; only the targets themselves link libFuzzer's main.
  target_compile_options(sc_options INTERFACE -fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer
                                              -fno-sanitize-recover=all)
  target_link_options(sc_options INTERFACE -fsanitize=address,undefined)
endif()
if(EMSCRIPTEN)
  # The game's loaders report bad data through exceptions; WebAssembly's own exception handling
  # is smaller and faster than emulating it in JavaScript.
  target_compile_options(sc_options INTERFACE -fwasm-exceptions)
  target_link_options(sc_options INTERFACE -fwasm-exceptions)
  # This toolchain's libc++ has only <experimental/coroutine> (engine/core/coroutine.h), which its
  # clang reports as deprecated at every coroutine.
  target_compile_options(sc_options INTERFACE -Wno-deprecated-experimental-coroutine)
endif()

# sc_headers(target folder [EXCLUDE name ...]): makes `#include "folder/..."` reach the headers of
# `folder` (relative to the calling CMakeLists.txt; the spelling is its path from the tree's root)
# for the target and, for a library, for everything that links it. `folder` may also be a single
# header (a test fixture shared by other folders' tests). The tree's root is on no
# include path: a file sees the folders of what its target links and nothing else, so an include
# of a module the target does not link fails to compile instead of linking by luck.
#
# How: each target has an include folder of its own in the build tree holding a symbolic link to
# the source folder (build/include/<target>/engine/core -> engine/core), made at configure time.
# A link to the whole folder picks up new files and sub-folders (detail/) without a re-configure.
# With EXCLUDE the folder's entries are linked one by one, all but the named ones (game/ without
# game/run); the listing is re-read when an entry is added or removed. Tools that follow links
# (grep -R, find -L) meet the sources a second time under build/*/include.
function(sc_headers target folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  get_filename_component(source ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(RELATIVE_PATH spelling ${PROJECT_SOURCE_DIR} ${source})
  if(spelling STREQUAL "" OR spelling MATCHES "^\\.\\.")
    message(FATAL_ERROR "sc_headers(${target} ${folder}): not a folder inside the tree")
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(link ${root}/${spelling})
  if(ARG_EXCLUDE)
    file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*)
    list(REMOVE_ITEM entries ${ARG_EXCLUDE})
    if(IS_SYMLINK ${link})
      file(REMOVE ${link})  # an earlier configure linked the whole folder
    endif()
    file(MAKE_DIRECTORY ${link})
    # Links of entries that are gone or now excluded go: only the link is removed, never its target.
    file(GLOB stale LIST_DIRECTORIES true RELATIVE ${link} ${link}/*)
    list(REMOVE_ITEM stale ${entries})
    foreach(entry IN LISTS stale)
      if(IS_SYMLINK ${link}/${entry})
        file(REMOVE ${link}/${entry})
      endif()
    endforeach()
    foreach(entry IN LISTS entries)
      file(CREATE_LINK ${source}/${entry} ${link}/${entry} SYMBOLIC)
    endforeach()
  else()
    if(IS_DIRECTORY ${link} AND NOT IS_SYMLINK ${link})
      file(REMOVE_RECURSE ${link})  # an earlier configure linked its entries one by one
    endif()
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# sc_library(name SOURCES ... DEPS ... [HEADERS folder] [EXCLUDE name ...]): one library per
# engine folder; its headers are those of the calling folder (or HEADERS), see sc_headers.
function(sc_library name)
  cmake_parse_arguments(ARG "" "HEADERS" "SOURCES;DEPS;EXCLUDE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC sc_options ${ARG_DEPS})
  sc_unity(${name})
  if(NOT ARG_HEADERS)
    set(ARG_HEADERS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  sc_headers(${name} ${ARG_HEADERS} EXCLUDE ${ARG_EXCLUDE})
endfunction()

# What every test runs under: offscreen video, dummy audio, two software-renderer threads, and no
# leak report at exit (Mesa and the desktop libraries under SDL keep small allocations of their own).
set(SC_TEST_ENV SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 ASAN_OPTIONS=detect_leaks=0)

# Every target compiles a few sources per compiler run (CMake's unity build): the files are small,
# and each would otherwise parse the standard library, GoogleTest and the engine's headers again,
# which was most of the build time (for the engine and game libraries a batch of eight takes a
# third of the compiler time of one file per run: what keeps three builds inside CI's two-core
# budget). A target's files share one include path either way (sc_headers), so the floors stay as
# they are; what a batch can hide is a file's missing include of a header its own target may see.
# Names at file scope in one batch must differ, anonymous namespaces included: give a file's own
# helpers names of their own (the run state a file keeps is `Run<What>()`), or a namespace named
# for the file. SC_UNITY=OFF compiles every file on its own.
option(SC_UNITY "Unity builds of every library and executable" ON)
function(sc_unity target)
  if(SC_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # g++ takes an included file for a header, and a test class (at file scope, from TEST_F) whose
    # fixture sits in the file's anonymous namespace for a header's type that would differ between
    # files. Each file is its own main file here, as it is without the batch.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# sc_test(name SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
# Tests run headless: offscreen video, dummy audio, the repo's assets.
function(sc_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  sc_unity(${name})
  target_link_libraries(${name} PRIVATE sc_options ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  sc_headers(${name} .)
  target_compile_definitions(${name} PRIVATE SC_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
                                               SC_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # The environment goes in through the test's launcher: the discovered tests' ENVIRONMENT property
  # keeps only the first entry of a list, and the launcher also covers the discovery run.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${SC_TEST_ENV}")
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# sc_window_test(name SCRIPT file LABELS ...): a shell test that drives the swingcut executable in a
# real window (Xvfb); the script gets the executable and the assets folder and exits 77 to skip.
function(sc_window_test name)
  cmake_parse_arguments(ARG "" "SCRIPT" "LABELS" ${ARGN})
  if(NOT TARGET swingcut)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${ARG_SCRIPT} $<TARGET_FILE:swingcut> ${PROJECT_SOURCE_DIR}/assets)
  # The window tests need a display of their own, so the offscreen driver stays out of their list.
  set(env ${SC_TEST_ENV})
  list(FILTER env EXCLUDE REGEX "^SDL_VIDEODRIVER=")
  # COST: a fresh build tree has no timings yet, and ctest would start these long, mostly waiting
  # runs last, after the short tests, leaving one core idle at the end.
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS "${ARG_LABELS};window" TIMEOUT 300
                       ENVIRONMENT "${env}" COST 100)
endfunction()

function(sc_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  sc_unity(${name})
  target_link_libraries(${name} PRIVATE sc_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  sc_headers(${name} .)
  target_compile_definitions(${name} PRIVATE SC_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
endfunction()

function(sc_sample name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  sc_unity(${name})
  target_link_libraries(${name} PRIVATE sc_options ${ARG_DEPS})
  sc_headers(${name} .)
  target_compile_definitions(${name} PRIVATE SC_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
endfunction()

# sc_module(name DEPS ... [NATIVE_ONLY file.cpp ...]): an engine folder's library from every .cpp in
# the folder, so files can be added without touching the build. NATIVE_ONLY files stay out of the
# browser build. A folder without sources yet is an interface target, so the targets that link it
# keep building.
function(sc_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;NATIVE_ONLY" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(EMSCRIPTEN)
    foreach(file IN LISTS ARG_NATIVE_ONLY)
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
  endif()
  if(sources)
    sc_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE sc_options ${ARG_DEPS})
    sc_headers(${name} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
endfunction()

# sc_add_sub_folders(): adds every sub-folder of the calling folder that has a CMakeLists.txt, so
# tests/, bench/ and samples/ pick up a module's set without being edited. Only direct owners: a
# folder whose parent also has a CMakeLists.txt is added by that parent.
function(sc_add_sub_folders)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir ${list_file} DIRECTORY)
    get_filename_component(parent ${dir} DIRECTORY)
    if(NOT EXISTS ${parent}/CMakeLists.txt OR parent STREQUAL CMAKE_CURRENT_SOURCE_DIR)
      file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${dir})
      add_subdirectory(${rel})
    endif()
  endforeach()
endfunction()
