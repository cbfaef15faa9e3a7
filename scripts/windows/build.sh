#!/usr/bin/env bash
# Cross-builds the Windows program into <build dir> (build-windows by default): Pinchlet.exe,
# its folder with the Qt libraries beside it, the zip of that folder, and the tests.
# Run scripts/windows/setup.sh first (make windows does).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build-windows}
cache=${PINCHLET_CACHE:-$HOME/.cache/pinchlet}
qt=$cache/qt6-mingw
if [ ! -f "$build/build.ninja" ]; then
  cmake -G Ninja -S "$repo" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_BUILD_TYPE=Release -DPINCHLET_PACKAGED=ON -DPINCHLET_WERROR=ON -DPINCHLET_BENCH=OFF >/dev/null
fi
nice cmake --build "$build" -j "${JOBS:-2}"
ls -l "$build"/Pinchlet.exe "$build"/Pinchlet-*-windows.zip
