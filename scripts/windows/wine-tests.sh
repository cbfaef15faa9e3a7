#!/usr/bin/env bash
# Inside the private desktop of test.sh: the tests of the Windows platform layer, then the
# end-to-end checks of Pinchlet.exe.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
export WINEPREFIX=$build/wineprefix WINEARCH=win64 WINEDEBUG=-all
# No installer of wine's .NET or HTML engines asks anything in a test run.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The test programs find the Qt libraries and the MinGW runtime in the unpacked program folder,
# also while ctest lists their tests.
export WINEPATH="Z:$build/Pinchlet"
stop_wine() { wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  start=$SECONDS
  wineboot -i >/dev/null 2>&1
  wineserver -w
  echo "wine prefix made in $((SECONDS - start)) s"
fi
# One wine server for every program of the run, instead of one started and ended per test.
wineserver -p </dev/null >/dev/null 2>&1
# The unit programs do not end under wine yet once their tests are done (so ctest's listing of
# their tests times out): until that is found, the Windows platform tests run on their own.
timeout 600 wine "$build/tests/integration_windows.exe" 2>&1 | tr -d '\r'
bash "$here/e2e.sh" "$build"
