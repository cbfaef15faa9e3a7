#!/usr/bin/env bash
# The headless demo: a terminal window to stand on, the pet, and a screenshot every few seconds.
set -euo pipefail
demo=$1
xterm -geometry 100x20+560+500 -T "Editor" -e sleep 60 &
term=$!
"$demo/pinchlet" &
pet=$!
for i in 1 2 3 4 5 6 7 8 9 10; do
  sleep 2
  import -window root "$demo/screen-$i.png"
done
kill "$pet" "$term" 2>/dev/null || true
wait 2>/dev/null || true
