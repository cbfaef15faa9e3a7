#!/usr/bin/env bash
# Runs the Windows program's tests under wine, on a private headless desktop (Xvfb + openbox) and
# in a network namespace of their own (the pet's single-instance guard and the local test servers
# stay private): scripts/windows/wine-tests.sh does the work.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$repo/build-windows}" && pwd)
exec unshare -n bash -c 'ip link set lo up && exec bash "$1" bash "$2" "$3"' _ \
  "$repo/scripts/with-desktop.sh" "$repo/scripts/windows/wine-tests.sh" "$build"
