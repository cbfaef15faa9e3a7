#!/usr/bin/env bash
# Inside the private desktop of test.sh: the GoogleTest programs through ctest (wine as their
# emulator), then the end-to-end checks of Pinchlet.exe.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
export WINEPREFIX=$build/wineprefix WINEARCH=win64 WINEDEBUG=-all
# No installer of wine's .NET or HTML engines asks anything in a test run.
export WINEDLLOVERRIDES="mscoree,mshtml="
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
ctest --test-dir "$build" --output-on-failure --timeout 300
bash "$here/e2e.sh" "$build"
