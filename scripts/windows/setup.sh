#!/usr/bin/env bash
# Prepares this Debian machine for building and testing the Windows program: installs MinGW-w64,
# wine and friends, then cross-builds from Debian's own sources what the program links (Qt's base
# modules, libzip, GoogleTest) into ~/.cache/pinchlet/, once, as static libraries: Pinchlet.exe is
# one file. Later runs find a stamp that names the source version and the options and skip the
# build. The licence texts of what the executable holds go to ~/.cache/pinchlet/licences/.
#   setup.sh          everything
#   setup.sh fetch    only the packages and Qt's source, nothing built (before a background run
#                     of the next one: apt stays in the foreground)
#   setup.sh qt       only Qt (to start it early in the background)
#   setup.sh libs     only the smaller libraries
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
cache=${PINCHLET_CACHE:-$HOME/.cache/pinchlet}
deps=$cache/mingw-deps
qt=$cache/qt6-mingw-static
src=$cache/src
toolchain=$repo/cmake/mingw-w64.cmake
jobs=${JOBS:-2}
mkdir -p "$cache" "$src" "$deps"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

install_packages() {
  bash "$repo/scripts/install-deps.sh" "$repo/scripts/packages-windows.txt"
  for tool in gcc g++; do
    if [ "$(readlink -f "/usr/bin/x86_64-w64-mingw32-$tool")" != "/usr/bin/x86_64-w64-mingw32-$tool-posix" ]; then
      $sudo update-alternatives --set "x86_64-w64-mingw32-$tool" "/usr/bin/x86_64-w64-mingw32-$tool-posix"
    fi
  done
}

# Debian's source packages: a list of our own beside the machine's binary-only one.
enable_sources() {
  local list=/etc/apt/sources.list.d/pinchlet-deb-src.sources
  [ -f "$list" ] && return 0
  $sudo tee "$list" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  # Waits for another apt or dpkg run's lock, as install-deps.sh does.
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
}

# Prints the unpacked source directory of a Debian source package, fetching it when missing.
fetch_source() {
  local package=$1 version
  version=$(apt-cache showsrc "$package" | awk '/^Version:/ {print $2; exit}')
  if [ ! -d "$src/$package-$version" ]; then
    rm -rf "$src/$package-$version.tmp" && mkdir -p "$src/$package-$version.tmp"
    (cd "$src/$package-$version.tmp" && apt-get source -qq "$package=$version" >/dev/null 2>&1) ||
      { echo "apt-get source $package=$version failed" >&2; exit 1; }
    mv "$(find "$src/$package-$version.tmp" -mindepth 1 -maxdepth 1 -type d | head -1)" "$src/$package-$version"
    rm -rf "$src/$package-$version.tmp"
  fi
  echo "$src/$package-$version"
}

# The build functions chain their steps with && : "set -e" does not act inside the "||" below.
# Runs "build_<name> <source dir> <prefix> <options>" unless the stamp in <prefix> says the same
# source, options and <what else the build takes> (such as our patches).
built_once() {
  local name=$1 dir=$2 prefix=$3 options=$4 stamp
  stamp="$(basename "$dir") $options ${5:-}"
  if [ "$(cat "$prefix/.stamp" 2>/dev/null)" = "$stamp" ]; then
    echo "$name: cached in $prefix"
    return 0
  fi
  local start=$SECONDS
  echo "$name: building $(basename "$dir") into $prefix"
  rm -rf "$prefix.build"
  "build_$name" "$dir" "$prefix" "$options" > "$cache/$name.log" 2>&1 ||
    { tail -40 "$cache/$name.log" >&2; echo "$name: build failed, log in $cache/$name.log" >&2; exit 1; }
  rm -rf "$prefix.build"
  echo "$stamp" > "$prefix/.stamp"
  echo "$name: built in $((SECONDS - start)) s"
}

# Core, Gui, Widgets, Test and the windows platform plugin; nothing else, as static libraries, so
# that the program is one executable with the plugin inside. Text is shaped by the system's own
# font engine (no HarfBuzz, no FreeType), and the widgets the program never shows are left out:
# that takes about a quarter off the build.
qt_options="-DBUILD_SHARED_LIBS=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_sql=OFF -DFEATURE_network=OFF \
-DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
-DFEATURE_testlib=ON -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_vulkan=OFF \
-DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
-DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_jpeg=OFF \
-DFEATURE_sql=OFF -DFEATURE_direct2d=OFF -DFEATURE_accessibility=ON \
-DINPUT_harfbuzz=no -DFEATURE_harfbuzz=OFF -DFEATURE_freetype=OFF -DFEATURE_graphicsview=OFF \
-DFEATURE_filedialog=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_wizard=OFF \
-DFEATURE_mdiarea=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF"
# Our fixes to Qt, one file each, named after what they mend:
#   font-engine-outline-metrics: the GDI font engine read a font's outline metrics without asking
#   whether the system had any; under wine a fallback font for an emoji has none, and every
#   emoji ended the program.
qt_patches=$here/qt-patches
# Debian's source leaves out the Wintab header (its licence forbids changes): Wine's declarations of
# the same interface stand in. The windows plugin asks for the DirectWrite font database whenever
# DirectWrite 3 is there, but Gui builds it only along with Direct2D, which is left out here.
patch_qt_source() {
  local dir=$1 wintab=$1/src/3rdparty/wintab
  if [ ! -f "$wintab/wintab.h" ]; then
    mkdir -p "$wintab"
    cp /usr/include/wine/wine/windows/pktdef.h "$wintab/"
    cp /usr/include/wine/wine/windows/wintab.h "$wintab/wine_wintab.h"
    cat > "$wintab/wintab.h" <<'HEADER'
/* Wine's Wintab declarations, with the two macros they take from Wine's own headers. */
#pragma once
#include <windows.h>
#ifndef DECL_WINELIB_TYPE_AW
#ifdef UNICODE
#define DECL_WINELIB_TYPE_AW(type) typedef type##W type;
#else
#define DECL_WINELIB_TYPE_AW(type) typedef type##A type;
#endif
#endif
#ifndef API
#define API WINAPI
#endif
#include "wine_wintab.h"
HEADER
  fi
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    "$dir/src/plugins/platforms/windows/qwindowsintegration.cpp"
  local fix
  for fix in "$qt_patches"/*.patch; do # each applied once: the source stays for later builds
    patch -d "$dir" -p1 -R --dry-run -s -f < "$fix" >/dev/null 2>&1 || patch -d "$dir" -p1 -s -f < "$fix" || return 1
  done
}

build_qt() {
  local dir=$1 prefix=$2 options=$3
  # shellcheck disable=SC2086
  patch_qt_source "$dir" &&
    nice cmake -G Ninja -S "$dir" -B "$prefix.build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_FEATURE_optimize_size=OFF $options &&
    nice cmake --build "$prefix.build" -j "$jobs" &&
    cmake --install "$prefix.build"
}

zip_options="-DBUILD_SHARED_LIBS=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
-DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
-DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_OSSFUZZ=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF"
build_zip() {
  local dir=$1 prefix=$2 options=$3
  # shellcheck disable=SC2086
  nice cmake -G Ninja -S "$dir" -B "$prefix.build/zip" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" $options &&
    nice cmake --build "$prefix.build/zip" -j "$jobs" &&
    cmake --install "$prefix.build/zip"
}

gtest_options="-DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF"
build_gtest() {
  local prefix=$2 options=$3 # the sources: /usr/src/googletest
  # shellcheck disable=SC2086
  nice cmake -G Ninja -S /usr/src/googletest -B "$prefix.build/gtest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" $options &&
    nice cmake --build "$prefix.build/gtest" -j "$jobs" &&
    cmake --install "$prefix.build/gtest"
}

# Header-only libraries, copied beside the cross-built ones so that the cross build never looks
# into the machine's own /usr/include: Debian's nlohmann-json, and cpp-httplib's whole header from
# its source package (Debian's binary package splits it into a header and a Linux library).
# Copied with their own times, so that a later run leaves the build nothing to redo.
copy_headers() {
  mkdir -p "$deps/include" "$deps/share/cmake"
  cp -rp /usr/include/nlohmann "$deps/include/"
  cp -rp /usr/share/cmake/nlohmann_json "$deps/share/cmake/"
  cp -p "$(fetch_source cpp-httplib)/httplib.h" "$deps/include/"
}

# The licence texts of what Pinchlet.exe holds, for its package (cmake/windows-deploy.cmake): Qt
# and the third-party code inside the modules built here, libzip, zlib, and the MinGW-w64 and GCC
# run-time libraries.
copy_licences() {
  local qt_src=$1 out=$cache/licences part file name
  rm -rf "$out.tmp" && mkdir -p "$out.tmp"
  cp "$qt_src/LICENSES/LGPL-3.0-only.txt" "$out.tmp/Qt-LGPL-3.0-only.txt"
  cp "$qt_src/LICENSES/GPL-3.0-only.txt" "$out.tmp/Qt-GPL-3.0-only.txt"
  for part in blake2 double-conversion easing icc libpng md4c pcre2 rfc6234 sha3 tinycbor zlib; do
    for file in "$qt_src/src/3rdparty/$part"/*; do
      name=$(basename "$file")
      case "$name" in
        LICEN[CS]E* | COPYING* | *_LICENSE) cp "$file" "$out.tmp/Qt-$part-${name%.*}.txt" ;;
      esac
    done
  done
  cp "$(fetch_source libzip)/LICENSE" "$out.tmp/libzip.txt"
  cp /usr/share/doc/libz-mingw-w64/copyright "$out.tmp/zlib.txt"
  cp /usr/share/doc/mingw-w64-common/copyright "$out.tmp/MinGW-w64-runtime.txt"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$out.tmp/GCC-runtime-library.txt"
  rm -rf "$out" && mv "$out.tmp" "$out"
}

start=$SECONDS
install_packages
enable_sources
part=${1:-all}
if [ "$part" = fetch ]; then
  fetch_source qt6-base >/dev/null
  exit 0
fi
if [ "$part" != libs ]; then
  built_once qt "$(fetch_source qt6-base)" "$qt" "$qt_options" "$(cat "$qt_patches"/*.patch | md5sum | cut -c1-12)"
fi
if [ "$part" != qt ]; then
  built_once zip "$(fetch_source libzip)" "$deps/zip" "$zip_options"
  built_once gtest "/usr/src/googletest $(dpkg-query -W -f='${Version}' libgtest-dev)" "$deps/gtest" "$gtest_options"
  copy_headers
  copy_licences "$(fetch_source qt6-base)"
fi
echo "windows setup: done in $((SECONDS - start)) s"
