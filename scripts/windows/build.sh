#!/usr/bin/env bash
# Cross-builds the Windows program into <build dir> (build-windows by default): Pinchlet.exe, one
# file with the static Qt inside, the folder Pinchlet/ with it and the licence texts, the zip of
# that folder, and the tests.
# Run scripts/windows/setup.sh first (make windows does).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build-windows}
cache=${PINCHLET_CACHE:-$HOME/.cache/pinchlet}
qt=$cache/qt6-mingw-static
# A build folder configured against another Qt (the shared one of earlier versions) starts afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_TOOLCHAIN_FILE.*=$qt/" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles" "$build/build.ninja"
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -G Ninja -S "$repo" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_BUILD_TYPE=Release -DPINCHLET_PACKAGED=ON -DPINCHLET_WERROR=ON -DPINCHLET_BENCH=OFF >/dev/null
fi
nice cmake --build "$build" -j "${JOBS:-2}"
ls -l "$build"/Pinchlet.exe "$build"/Pinchlet-*-windows.zip
