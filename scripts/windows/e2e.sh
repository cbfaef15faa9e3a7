#!/usr/bin/env bash
# End-to-end checks of the unpacked Windows program under wine (run by wine-tests.sh inside the
# private desktop): the crab shows on a transparent window (the desktop shows through around it,
# the magenta of a colour key nowhere), a second start ends at once with status 0, and state.json
# is written in the user's roaming application data folder when the session ends.
set -euo pipefail
build=$1
exe=$build/Pinchlet/Pinchlet.exe
out=$build/e2e
rm -rf "$out" && mkdir -p "$out"
passed=0
failed=0
check() { # check <what> <command...>
  local what=$1
  shift
  if "$@"; then
    echo "e2e: ok: $what"
    passed=$((passed + 1))
  else
    echo "e2e: FAILED: $what"
    failed=$((failed + 1))
  fi
}

appdata=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')")
conf=$appdata/Pinchlet
rm -rf "$conf" && mkdir -p "$conf"
printf '{"name": "Tester"}\n' > "$conf/config.json"

# A plain desktop of one colour the crab never uses.
background="#3060A0"
xsetroot -solid "$background"

wine "$exe" > "$out/pet.log" 2>&1 &
pet=$!
# The pet's windows belong to the class wine gives the program.
pet_windows() { xwininfo -root -children 2>/dev/null | grep -i '"pinchlet.exe"' | grep -v ' 1x1+' || true; }
for _ in $(seq 120); do
  [ -n "$(pet_windows)" ] && break
  sleep 0.5
done
sleep 4 # the crab lands and is drawn
pet_windows > "$out/windows.txt"
import -window root "$out/desktop.png"

# One of the pet's windows has no magenta pixel in it, some of the desktop's colour (seen through
# it) and some of the crab's own.
crab_seen=1
while read -r geometry; do
  counts=$(convert "$out/desktop.png" -crop "$geometry" +repage -format %c histogram:info:-)
  key=$(echo "$counts" | grep -ci '#FF00FF' || true)
  desk=$(echo "$counts" | { grep -i "$background" || true; } | awk -F: '{s += $1} END {print s + 0}')
  total=$(echo "$counts" | awk -F: '{s += $1} END {print s + 0}')
  echo "window $geometry: $total pixels, $desk of the desktop, key colour lines: $key" >> "$out/pixels.txt"
  if [ "$key" = 0 ] && [ "$desk" -gt 0 ] && [ "$((total - desk))" -gt 200 ]; then
    crab_seen=0
  fi
done < <(awk '{for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+$/) {print $i; break}}' "$out/windows.txt")
check "the crab shows with the desktop around it and no magenta (see $out/desktop.png)" test "$crab_seen" = 0

second_status=0
timeout 120 wine "$exe" > "$out/second.log" 2>&1 || second_status=$?
check "a second start ends with status 0 (it ended with $second_status)" test "$second_status" = 0
check "the first pet still runs" kill -0 "$pet"

# The end of the session: the pet saves its state and ends.
wineboot --end-session >/dev/null 2>&1 || true
for _ in $(seq 60); do
  kill -0 "$pet" 2>/dev/null || break
  sleep 0.5
done
kill "$pet" 2>/dev/null || true
wait "$pet" 2>/dev/null || true
check "state.json is written in $conf" test -s "$conf/state.json"

echo "e2e: $passed passed, $failed failed"
[ "$failed" = 0 ]
