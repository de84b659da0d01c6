#!/usr/bin/env bash
# Builds the browser version of the game into build/web/: index.html and the loader, swingcut.js,
# swingcut.wasm and swingcut.data (the assets), the web app manifest, icons and service worker, and
# a gzip and a brotli copy of each file. Serve that folder with the project's server, which sends the
# precompressed copies, and open it:
#
#   bash scripts/web.sh && python3 scripts/serve_web.py   # then http://127.0.0.1:8080/
#
# Everything comes from Debian: emscripten compiles the same engine and game sources as the native
# build; Bullet, SDL2 and SDL2_mixer are built from their Debian source packages (emscripten's own
# "ports" would download from outside). Those three are built once into a cache folder
# ($SWINGCUT_WEB_CACHE, default ~/.cache/swingcut-web) keyed by their versions and the compiler's, so
# later runs only rebuild the game.
#
#   bash scripts/web.sh            set-up, libraries (cached), game
#   bash scripts/web.sh --deps     set-up and libraries only
#   bash scripts/web.sh --if-cached   the game only, when the libraries are already in the cache;
#                                  exits 3 without doing anything otherwise (the browser test)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=${1:-all}
case "$mode" in
  all | --deps | --if-cached) ;;
  *) echo "usage: bash scripts/web.sh [--deps | --if-cached]" >&2; exit 2 ;;
esac

[ "$mode" = --if-cached ] || bash scripts/setup.sh web >&2

# The whole output first: emcc fails on a pipe that closes early.
emver=$(emcc --version)
emver=$(sed -nE '1s/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p' <<<"$emver")
# The toolchain's JavaScript optimiser needs Debian's acorn, which the system's node may not see.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cache=${SWINGCUT_WEB_CACHE:-$HOME/.cache/swingcut-web}
mkdir -p "$cache"
jobs=${JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}

# --- A private apt configuration with source entries -------------------------------------------
# apt-get source needs deb-src entries. They are derived from the machine's own configured
# sources (the same archives, suites and keys, only the type changed) into files of our own, so
# the system's apt configuration is never touched and no archive address is written anywhere in
# the project.
apt_dir=$cache/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
          -o "APT::Sandbox::User=root")
derive_sources() {
  rm -rf "$apt_dir/sources.list.d"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$apt_dir/sources.list"
  fi
  local f
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt_dir/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: the "Types:" line becomes deb-src; everything else (URIs, suites, keys) stays.
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  done
}

# Source package name -> version the machine's archives offer (the installed native one's source).
fetch_source() {
  local pkg=$1
  local dest=$cache/src
  mkdir -p "$dest"
  if ! ls -d "$dest/$pkg"-[0-9]*/ >/dev/null 2>&1; then
    echo "web: fetching the Debian source of $pkg" >&2
    (cd "$dest" && apt-get "${apt_opts[@]}" source -q "$pkg" >&2)
  fi
  ls -d "$dest/$pkg"-[0-9]*/ | sort -V | tail -1
}

if [ "$mode" = --if-cached ]; then
  ls -d "$cache"/em"$emver"-*/sdl2_mixer.done >/dev/null 2>&1 || exit 3
fi
need_fetch=0
for p in bullet libsdl2 libsdl2-mixer; do
  ls -d "$cache/src/$p"-[0-9]*/ >/dev/null 2>&1 || need_fetch=1
done
if [ $need_fetch = 1 ]; then
  derive_sources
  echo "web: reading the source lists of the configured archives (private apt configuration)" >&2
  apt-get "${apt_opts[@]}" update -q >&2 || echo "web: some source lists could not be read; trying anyway" >&2
fi
bullet_src=$(fetch_source bullet)
sdl_src=$(fetch_source libsdl2)
mixer_src=$(fetch_source libsdl2-mixer)

# --- The three libraries, built once per version -----------------------------------------------
key="em$emver-$(basename "$bullet_src")-$(basename "$sdl_src")-$(basename "$mixer_src")"
key=${key//+/_}
prefix=$cache/$key/prefix
work=$cache/$key/build
mkdir -p "$prefix" "$work"

build_lib() {
  local name=$1 src=$2
  shift 2
  [ -f "$cache/$key/$name.done" ] && return 0
  echo "web: building $name for the browser (once; cached in $cache/$key)" >&2
  rm -rf "${work:?}/$name"
  emcmake cmake -S "$src" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.configure.log" 2>&1 ||
    { tail -30 "$work/$name.configure.log" >&2; exit 1; }
  cmake --build "$work/$name" -j "$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -30 "$work/$name.build.log" >&2; exit 1; }
  cmake --install "$work/$name" >"$work/$name.install.log" 2>&1 ||
    { tail -30 "$work/$name.install.log" >&2; exit 1; }
  touch "$cache/$key/$name.done"
}

# Bullet as the native package builds it (single precision), only the libraries the engine links.
build_lib bullet "$bullet_src" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
  -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF
build_lib sdl2 "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_PTHREADS=OFF
# Only the built-in Ogg Vorbis and WAV decoders: the game's sounds are those two kinds.
build_lib sdl2_mixer "$mixer_src" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_INSTALL=ON

[ "$mode" = --deps ] && { echo "web: libraries ready in $prefix" >&2; exit 0; }

# --- Header-only libraries ------------------------------------------------------------------------
# Links to just these folders and files of /usr/include: that folder itself holds glibc's headers,
# which must not shadow the browser's C library.
headers=$cache/$key/headers
mkdir -p "$headers"
for h in glm nlohmann fmt stb fast_float tiny_gltf.h cxxopts.hpp; do
  [ -e "/usr/include/$h" ] || { echo "web: /usr/include/$h is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
  ln -sfn "/usr/include/$h" "$headers/$h"
done

# --- The game --------------------------------------------------------------------------------------
# Paths under the source tree are hashed relative to it, so another clone of the project (CI's) finds
# this one's compiled objects in ccache and the game builds in seconds.
export CCACHE_BASEDIR=$root
out=$root/build/web
tree=$root/build/web-cmake
# Optimised for size (-Os): the page's download is what a phone's player waits for, and the
# simulation still takes well under a millisecond a frame (seed 5, level 1: median 0.43 ms against
# 0.28 ms at -O3, wasm 1.03 MB gzip against 1.21 MB). Configured every time, so an older tree
# picks up a changed setting.
emcmake cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DSC_BUILD_TESTS=OFF -DSC_BUILD_BENCH=OFF -DSC_BUILD_SAMPLES=OFF \
  -DSC_WEB_PREFIX="$prefix" -DSC_WEB_HEADERS="$headers" -DSC_WEB_OUTPUT="$out" >"$cache/$key/configure-game.log" 2>&1 ||
  { tail -30 "$cache/$key/configure-game.log" >&2; exit 1; }
cmake --build "$tree" -j "$jobs" --target swingcut >&2
echo "web: built $out (index.html, swingcut.js, swingcut.wasm, swingcut.data, sw.js, precompressed copies)" >&2
echo "web: serve it with: python3 scripts/serve_web.py" >&2
echo "web: and open http://127.0.0.1:8080/" >&2
