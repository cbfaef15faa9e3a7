#!/usr/bin/env bash
# Starts the pet on the user's X display. Without a display, runs it for about 20 s on a private
# headless desktop and saves screenshots under build/demo/.
set -euo pipefail
binary=$(realpath "$1")
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$binary"
fi
demo=$(dirname "$binary")/demo
rm -rf "$demo"
mkdir -p "$demo"
# A development run keeps its files beside its executable: give the demo a copy of its own.
cp "$binary" "$demo/pinchlet"
printf '{\n "name": "friend"\n}' >"$demo/config.json"
bash "$(dirname "$0")/with-desktop.sh" bash "$(dirname "$0")/demo.sh" "$demo"
echo "Demo screenshots are in $demo:"
ls "$demo"/*.png
