#!/usr/bin/env bash
# End-to-end checks of the unpacked Windows program under wine (run by wine-tests.sh inside the
# private desktop): the crab shows on a transparent window (the desktop shows through around it,
# the magenta of a colour key nowhere), a second start ends at once with status 0, and state.json
# is written in the user's roaming application data folder when the session ends.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e-common.sh
source "$here/e2e-common.sh"
build=$1
exe=$build/Pinchlet/Pinchlet.exe
out=$build/e2e
rm -rf "$out" && mkdir -p "$out"

conf=$(wine_folder APPDATA)/Pinchlet
rm -rf "$conf" && mkdir -p "$conf"
printf '{"name": "Tester"}\n' > "$conf/config.json"

# A plain desktop of one colour the crab never uses.
background="#3060A0"
xsetroot -solid "$background"

wine "$exe" > "$out/pet.log" 2>&1 &
pet=$!
# One of the pet's windows has no magenta pixel in it, some of the desktop's colour (seen through
# it) and some of the crab's own. Looked at again until the crab has landed and been drawn.
crab_seen() {
  pet_windows > "$out/windows.txt"
  import -window root "$out/desktop.png"
  rm -f "$out/pixels.txt"
  local geometry counts key desk total seen=1
  while read -r geometry; do
    counts=$(convert "$out/desktop.png" -crop "$geometry" +repage -format %c histogram:info:-)
    key=$(echo "$counts" | grep -ci '#FF00FF' || true)
    desk=$(echo "$counts" | { grep -i "$background" || true; } | awk -F: '{s += $1} END {print s + 0}')
    total=$(echo "$counts" | awk -F: '{s += $1} END {print s + 0}')
    echo "window $geometry: $total pixels, $desk of the desktop, key colour lines: $key" >> "$out/pixels.txt"
    if [ "$key" = 0 ] && [ "$desk" -gt 0 ] && [ "$((total - desk))" -gt 200 ]; then
      seen=0
    fi
  done < <(awk '{for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+$/) {print $i; break}}' "$out/windows.txt")
  return "$seen"
}
check "the crab shows with the desktop around it and no magenta (see $out/desktop.png)" wait_for 60 crab_seen

second_status=0
timeout 120 wine "$exe" > "$out/second.log" 2>&1 || second_status=$?
check "a second start ends with status 0 (it ended with $second_status)" test "$second_status" = 0
check "the first pet still runs" kill -0 "$pet"

end_session "$pet"
check "state.json is written in $conf" test -s "$conf/state.json"
summary
