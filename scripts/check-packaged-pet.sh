#!/usr/bin/env bash
# Runs the pet of an extracted package (<root>/usr/bin/pinchlet) on the current display with a
# fresh home directory, and checks that it shows the shaped crab, keeps its files in
# ~/.config/pinchlet and nowhere else, and that a second start ends at once with status 0.
# scripts/check-package.sh runs it inside a private desktop and network namespace.
set -euo pipefail
root=$1
sprites_h=$(cd "$(dirname "$0")/.." && pwd)/src/core/sprites.h
home=$(mktemp -d)
pet_pid=""
cleanup() {
  [ -n "$pet_pid" ] && kill "$pet_pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
fail() {
  echo "packaged pet: $*" >&2
  exit 1
}

before=$(find "$root" | sort)
# A setting the pet cannot use, so that it has something to write into its log.
mkdir -p "$home/.config/pinchlet"
printf '{\n "name": "Packager",\n "site_url": "not an address"\n}\n' >"$home/.config/pinchlet/config.json"
(cd / && HOME=$home XDG_CONFIG_HOME='' exec "$root/usr/bin/pinchlet") &
pet_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^pinchlet-pet$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  kill -0 "$pet_pid" 2>/dev/null || fail "ended before showing a window"
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled pinchlet-pet within 10 s"

# The crab's window is clipped to its cells: where no cell is, the root window shows through.
# Geometry, shape and screenshot are taken again until the pet held still in between.
colour_hex() { grep -oP "std::string $1 = \"#\K[0-9A-Fa-f]{6}" "$sprites_h" | tr 'A-F' 'a-f'; }
crab_colours="$(colour_hex BODY) $(colour_hex DARK) $(colour_hex LIGHT)"
shot=$home/screen.png
for attempt in $(seq 20); do
  info=$(xwininfo -shape -id "$window")
  import -window root "$shot"
  [ "$info" = "$(xwininfo -shape -id "$window")" ] && break
  [ "$attempt" -lt 20 ] || fail "the pet never held still for a screenshot"
done
geometry() { grep -oP "^\s*$1:\s*\K-?\d+" <<<"$info"; }
x=$(geometry 'Absolute upper-left X') y=$(geometry 'Absolute upper-left Y')
w=$(geometry Width) h=$(geometry Height)
shape=$(grep -oP 'Window shape extents:\s*\K\S+' <<<"$info")
[ "$shape" != "${w}x${h}+0+0" ] || fail "the window is not shaped (shape $shape of ${w}x${h})"
background=$(convert "$shot" -format '%[hex:p{0,0}]' info: | cut -c1-6 | tr 'A-F' 'a-f')
counts=$(convert "$shot" -crop "${w}x${h}+${x}+${y}" -depth 8 txt:- | grep -oP '#\K[0-9A-Fa-f]{6}' | tr 'A-F' 'a-f' |
  sort | uniq -c)
crab=0 shown_through=0
while read -r n colour; do
  if [ "$colour" = "$background" ]; then
    shown_through=$n
  elif [[ " $crab_colours " == *" $colour "* ]]; then
    crab=$((crab + n))
  else
    fail "colour #$colour inside the crab's window (${w}x${h}+${x}+${y}), neither the crab's nor the desktop's"
  fi
done <<<"$counts"
[ "$crab" -ge 500 ] || fail "only $crab pixels of the crab's colours in its window"
[ "$shown_through" -gt 0 ] || fail "no desktop shows through the crab's window"
echo "packaged pet: shaped window ${w}x${h}+${x}+${y} (shape $shape): $crab crab pixels, $shown_through show the desktop"

(cd / && HOME=$home timeout 10 "$root/usr/bin/pinchlet") || fail "a second start ended with status $?"
kill -0 "$pet_pid" 2>/dev/null || fail "the first pet ended when the second started"
echo "packaged pet: a second start ended at once with status 0"

kill -TERM "$pet_pid"
status=0
wait "$pet_pid" || status=$?
pet_pid=""
[ "$status" -eq 0 ] || fail "asked to stop, it ended with status $status"
[ -d "$home/.config/pinchlet" ] || fail "no ~/.config/pinchlet"
[ "$(ls -A "$home/.config")" = pinchlet ] || fail "~/.config holds $(ls -A "$home/.config" | tr '\n' ' ')"
[ -s "$home/.config/pinchlet/state.json" ] || fail "no state.json saved in ~/.config/pinchlet"
grep -q '] config' "$home/.config/pinchlet/pinchlet.log" || fail "no log in ~/.config/pinchlet"
[ "$(find "$root" | sort)" = "$before" ] || fail "files appeared beside the executable: $(comm -13 <(echo "$before") <(find "$root" | sort))"
echo "packaged pet: ~/.config/pinchlet holds [$(ls -A "$home/.config/pinchlet" | tr '\n' ' ')]; nothing written beside the executable"
