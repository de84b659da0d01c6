#!/usr/bin/env bash
# Installs every Debian package Swing Cut needs to build, test, run and package (dpkg-dev, fakeroot
# and file for `cpack -G DEB`; appstream and desktop-file-utils check the desktop files; lintian
# checks the package; brotli writes the browser build's precompressed copies beside gzip's; openbox,
# a small window manager, grants the fullscreen the window test asks for; lld links the tests,
# benchmarks and samples in a quarter of ld.bfd's time). Safe to run again:
# apt-get skips what is already there. Non-interactive; runs `apt-get update` once.
#
#   bash scripts/setup.sh          what the native build, its tests and the game need
#   bash scripts/setup.sh web      and the browser build's compiler and test browser (scripts/web.sh)
#   bash scripts/setup.sh clang    and clang with libc++ (the clang-libcxx preset)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libegl-dev libgles-dev
  libgl1-mesa-dri libegl-mesa0 mesa-utils
  libbullet-dev libglm-dev nlohmann-json3-dev libtinygltf-dev libstb-dev
  libfmt-dev libcxxopts-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libfast-float-dev fonts-dejavu-core python3 python3-fonttools xvfb xdotool xauth x11-utils vorbis-tools
  dpkg-dev fakeroot file gzip appstream desktop-file-utils lintian brotli openbox
  clang-14 libfuzzer-14-dev libclang-rt-14-dev lld
)
for extra in "$@"; do
  case "$extra" in
    # dpkg-dev (in the list above) unpacks the source packages the browser build compiles; node
    # drives the test browser.
    web) packages+=(emscripten chromium nodejs) ;;
    clang) packages+=(clang-16 libc++-16-dev libc++abi-16-dev) ;;
    *) echo "setup: unknown extra '$extra' (web or clang)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
