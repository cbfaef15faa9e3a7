#!/usr/bin/env bash
# The headless demo: a terminal window to stand on, the pet, a visitor who handles it, and a
# screenshot every couple of seconds.
set -euo pipefail
demo=$1
shot=0
snap() {
  shot=$((shot + 1))
  import -window root "$demo/screen-$shot.png"
}
# The middle of the pet's own window (72 x 56; its bubble has the same title).
pet_center() {
  local w
  for w in $(xdotool search --onlyvisible --name '^pinchlet-pet$'); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    if [ "$WIDTH" = 72 ] && [ "$HEIGHT" = 56 ]; then
      echo "$((X + 36)) $((Y + 40))"
      return
    fi
  done
}
xterm -geometry 90x16+560+560 -T "Editor" -e sleep 60 &
term=$!
# The demo keeps to its own folder: no keyring of the user's is asked for keys.
DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$demo/pinchlet" &
pet=$!
sleep 1.5
snap                                    # the greeting
sleep 2
read -r px py < <(pet_center)
xdotool mousemove "$px" "$py" mousedown 1
for i in $(seq 1 12); do
  sleep 0.08
  xdotool mousemove $((px + (820 - px) * i / 12)) $((py + (380 - py) * i / 12))
done
sleep 0.1
xdotool mouseup 1                       # let go above the terminal: it falls onto it
sleep 2
read -r px py < <(pet_center)
xdotool mousemove "$px" "$py" click 1   # a click: it waves and says something
sleep 0.5
snap
sleep 2
snap
xdotool search --name Editor | head -1 | xargs -I{} wmctrl -i -r {} -e 0,100,150,-1,-1
sleep 1.5
snap                                    # the terminal went away: it fell to the ground
for _ in 1 2 3 4 5 6; do
  sleep 2
  snap
done
kill "$pet" "$term" 2>/dev/null || true
wait 2>/dev/null || true
