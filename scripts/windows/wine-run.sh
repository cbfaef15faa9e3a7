#!/usr/bin/env bash
# Runs a Windows program under wine for ctest (CMAKE_CROSSCOMPILING_EMULATOR) and passes on its
# output and exit status. The output goes through a file: wine's background programs (plugplay,
# the desktop's explorer), started by the first program that needs them, inherit that program's
# output and outlive it, so a reader waiting for the end of a pipe would wait forever.
set -uo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
wine "$@" >"$out" 2>&1 </dev/null
status=$?
tr -d '\r' <"$out"
exit "$status"
