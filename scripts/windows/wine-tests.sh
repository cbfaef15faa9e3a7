#!/usr/bin/env bash
# Inside the private desktop of test.sh: the cross-built unit tests and the tests of the Windows
# platform layer through ctest (each program run by wine, CMAKE_CROSSCOMPILING_EMULATOR), then the
# end-to-end checks of Pinchlet.exe: what a user sees, then its self-update.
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
  # A program that crashes prints wine's backtrace and ends, instead of waiting behind a crash
  # dialog that nobody closes.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wineserver -w
  echo "wine prefix made in $((SECONDS - start)) s"
fi
# One wine server for every program of the run, instead of one started and ended per test.
wineserver -p </dev/null >/dev/null 2>&1

# Executables signed with test certificates for the code-signature test.
bash "$here/sign-test-files.sh" "$build/signed" "$build/Pinchlet/Pinchlet.exe"
export PINCHLET_SIGNED_FILES="Z:$build/signed"

echo "Left out under wine, with the reason (tests/wine-skips.txt):"
grep -v '^#' "$here/../../tests/wine-skips.txt" | sed 's/^/  /'
status=0
ctest --test-dir "$build" --output-on-failure --timeout 600 || status=$?
# The end-to-end checks start from a fresh wine session: the desktop process the test programs
# started would paint over the plain desktop they compare against.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wineserver -p </dev/null >/dev/null 2>&1
bash "$here/e2e.sh" "$build" || status=$?
bash "$here/e2e-update.sh" "$build" || status=$?
exit "$status"
