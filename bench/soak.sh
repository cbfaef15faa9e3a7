#!/usr/bin/env bash
# A long, busy run of the real pet with every behaviour firing, and its resources each minute.
#   bash bench/soak.sh BUILD_DIR DURATION [CSV]
# DURATION in hours ("4", "4h", "0.5h") or minutes ("20m") of activity. SOAK_STEP_S (default 10)
# is the length of each of a minute's six steps: with 5, a minute's activity takes 30 s, so a
# 160-minute run does more than five hours' worth; the CSV's wall_s column is the real time.
# CSV defaults to soak-<date>.csv in the
# current folder. The run gets its own network namespace (the single-instance port and the fake
# site stay private) and its own headless desktop (scripts/with-desktop.sh).
#
# What fires, on a cycle of 10 s steps: a click on the pet; a copy (short, long or code, by xclip);
# a commit in a watched repository; a line of the companion (couple_bimsy.json); its menu (a
# roast and other AI remarks answered by a local fake provider, a walk, football, Shelly summoned
# and dismissed); terminal windows opened and closed; and for the first 22 minutes of each hour a
# focused window titled "... - YouTube", which brings the babies out (and they go when it loses
# the focus). The update check goes to the same local fake site.
#
# Each minute one CSV line: minute, RSS, peak RSS, anonymous memory (kB), open fds, threads, the
# X resources of the pet's toolkit connection (windows, pixmaps, GCs, pictures, pixmap bytes, from
# xrestop) and the bytes of all X clients,
# the windows on the root and what was done so far (the AI answers and update checks the fake
# site gave included). At the end: RSS at minute 5 and at the end and
# the growth per hour between them.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: bash bench/soak.sh BUILD_DIR DURATION(4h|90m) [CSV]" >&2; exit 64; }
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
csv=$(realpath -m "${3:-soak-$(date +%Y%m%d-%H%M).csv}")
case $2 in
  *m) minutes=${2%m} ;;
  *h) minutes=$(awk -v h="${2%h}" 'BEGIN { printf "%d", h * 60 }') ;;
  *) minutes=$(awk -v h="$2" 'BEGIN { printf "%d", h * 60 }') ;;
esac
[ "$minutes" -gt 0 ] 2>/dev/null || { echo "bad duration: $2" >&2; exit 64; }
step_s=${SOAK_STEP_S:-10}
[ "$step_s" -gt 0 ] 2>/dev/null || { echo "bad SOAK_STEP_S: $step_s" >&2; exit 64; }
[ -x "$build/pinchlet" ] || { echo "missing $build/pinchlet: build first (make build)" >&2; exit 1; }
for tool in xclip xdotool xterm xrestop git python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (bash bench/setup.sh)" >&2; exit 1; }
done

if [ -z "${SOAK_INSIDE:-}" ]; then
  exec unshare -n env SOAK_INSIDE=1 bash -c 'ip link set lo up && exec bash "$0" "$@"' \
    "$here/../scripts/with-desktop.sh" bash "$here/soak.sh" "$build" "${minutes}m" "$csv"
fi

work=$(mktemp -d /tmp/pinchlet-soak.XXXXXX)
pet_pid="" site_pid="" youtube=""
terms=()
cleanup() {
  for p in "${terms[@]}" $youtube $pet_pid $site_pid; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The fake site and providers.
python3 "$here/fake_site.py" "$work/port" "$(sed -n 's/^project(pinchlet VERSION \([0-9.]*\).*/\1/p' "$here/../CMakeLists.txt")" "$work/site.log" &
site_pid=$!
until [ -s "$work/port" ]; do sleep 0.05; done
site=http://127.0.0.1:$(cat "$work/port")

# A watched repository.
repo=$work/repo
git init -q "$repo"
git -C "$repo" -c user.name=Soak -c user.email=soak@example.invalid commit -q --allow-empty -m start

# The pet, in a folder of its own (a development build keeps its files beside itself).
pet=$work/pet
mkdir -p "$pet"
cp "$build/pinchlet" "$pet/pinchlet"
cat >"$pet/config.json" <<EOF
{"name": "Soak", "watch_repos": ["$repo"], "openrouter_key": "sk-or-soak", "gemini_key": "soak",
 "mistral_key": "soak", "openrouter_url": "$site", "gemini_url": "$site", "mistral_url": "$site",
 "site_url": "$site"}
EOF
xset s reset
env -u QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent PINCHLET_DETACHED=1 \
  "$pet/pinchlet" >"$work/pet.out" 2>&1 &
pet_pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^pinchlet-pet$' >/dev/null

# --- what the user does -------------------------------------------------------------------
n=0 clicks=0 copies=0 commits=0 lines=0 menus=0 opened=0 closed=0

# pet_centre: sets PX PY to the middle of the pet's window (empty when it is not found).
pet_centre() {
  PX="" PY=""
  local id
  id=$(xdotool search --onlyvisible --name '^pinchlet-pet$' 2>/dev/null | head -n 1) || return 0
  [ -n "$id" ] || return 0
  eval "$(xdotool getwindowgeometry --shell "$id")"
  PX=$((X + WIDTH / 2)) PY=$((Y + HEIGHT / 2))
}
click_pet() {
  pet_centre
  [ -n "$PX" ] || return 0
  xdotool mousemove "$PX" "$PY" click 1 mousemove 5 5
  clicks=$((clicks + 1))
}
copy_text() {
  case $((copies % 3)) in
    0) printf 'soak copy %d' "$copies" ;;
    1) head -c 1500 /dev/zero | tr '\0' 'x' ;;
    2) printf 'int main() { return %d; }\n' "$copies" ;;
  esac | xclip -selection clipboard
  copies=$((copies + 1))
}
commit() {
  git -C "$repo" -c user.name=Soak -c user.email=soak@example.invalid commit -q --allow-empty -m "soak $commits"
  commits=$((commits + 1))
}
companion_line() {
  local now
  now=$(date +%s.%N)
  lines=$((lines + 1))
  printf '{"ts": %s, "pos": [300, 900], "state": "idle", "say": {"id": %d, "text": "Soak line %d", "at": %s}}\n' \
    "$now" "$lines" "$lines" "$now" >"$pet/couple_bimsy.json.tmp"
  mv "$pet/couple_bimsy.json.tmp" "$pet/couple_bimsy.json"
}
# menu_entry N: opens the pet's menu and takes its Nth entry (1 "Help me", 2 "Roast me",
# 3 "Say something", 4 "Go for a walk", 5 "Play football", 6 "Summon/Dismiss Shelly").
menu_entry() {
  pet_centre
  [ -n "$PX" ] || return 0
  xdotool mousemove "$PX" "$PY" click 3
  sleep 0.5
  local i
  for ((i = 0; i < $1; i++)); do xdotool key Down; done
  xdotool key Return
  xdotool mousemove 5 5
  menus=$((menus + 1))
}
open_term() {
  xterm -geometry "60x8+$((RANDOM % 1400))+$((200 + RANDOM % 600))" -T "${1:-soak terminal $opened}" -e sleep 100000 &
  terms+=($!)
  opened=$((opened + 1))
}
close_term() {
  [ ${#terms[@]} -gt 0 ] || return 0
  kill "${terms[0]}" 2>/dev/null || true
  wait "${terms[0]}" 2>/dev/null || true
  terms=("${terms[@]:1}")
  closed=$((closed + 1))
}
youtube_phase() { # the first 22 minutes of each hour of real time: a video focused
  local minute=$1
  if ((minute % 60 < 22)); then
    if [ -z "$youtube" ]; then
      xterm -geometry 80x20+600+300 -T "Funny crabs compilation - YouTube" -e sleep 100000 &
      youtube=$!
    fi
    local id
    id=$(xdotool search --name 'Funny crabs compilation - YouTube' 2>/dev/null | head -n 1) || true
    [ -z "$id" ] || xdotool windowactivate "$id" 2>/dev/null || true
  elif [ -n "$youtube" ]; then
    kill "$youtube" 2>/dev/null || true
    wait "$youtube" 2>/dev/null || true
    youtube=""
  fi
}

# --- what is measured ---------------------------------------------------------------------
# x_resources: "windows pixmaps gcs pictures pixmap_bytes" of the pet's toolkit connection (the
# one xrestop names "... for pinchlet", which holds its windows and pictures), then the total
# bytes of all clients of the X server.
x_resources() {
  xrestop -b -m 1 2>/dev/null | awk -F': *' '
    /^[0-9]+ - / { pet = /for pinchlet/; next }
    { gsub(/^[ \t]+|[ \t]+$/, "", $1); v = $2; sub(/^~/, "", v) }
    $1 == "total bytes" { all += v }
    !pet { next }
    $1 == "windows" { W += v } $1 == "pixmaps" { P += v } $1 == "GCs" { G += v } $1 == "pictures" { O += v }
    $1 == "pixmap bytes" { B += v }
    END { printf "%d %d %d %d %d %d", W, P, G, O, B, all }'
}
sample() {
  local rss hwm anon threads fds xr roots
  read -r rss hwm anon threads < <(awk '/^VmRSS:/ { r = $2 } /^VmHWM:/ { h = $2 } /^RssAnon:/ { a = $2 }
    /^Threads:/ { t = $2 } END { print r, h, a, t }' "/proc/$pet_pid/status")
  fds=$(find "/proc/$pet_pid/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
  xr=$(x_resources)
  roots=$(xwininfo -root -children | grep -c '^ *0x' || true)
  local ai version
  ai=$(grep -c '^POST' "$work/site.log" 2>/dev/null || true)
  version=$(grep -c '^GET /version.json' "$work/site.log" 2>/dev/null || true)
  echo "$1,$(($(date +%s) - start)),$rss,$hwm,$anon,$fds,$threads,${xr// /,},$roots,$clicks,$copies,$commits,$lines,$menus,$opened,$closed,${ai:-0},${version:-0}" >>"$csv"
}

start=$(date +%s)
echo "minute,wall_s,rss_kb,peak_kb,anon_kb,fds,threads,x_windows,x_pixmaps,x_gcs,x_pictures,x_pixmap_bytes,x_all_clients_bytes,root_windows,clicks,copies,commits,companion_lines,menus,terms_opened,terms_closed,ai_answers,update_checks" >"$csv"
echo "soak: $minutes min of activity ($step_s s steps) of the pet (pid $pet_pid) on $DISPLAY, fake site $site; CSV $csv" >&2
sample 0
for ((minute = 1; minute <= minutes; minute++)); do
  for step in 0 1 2 3 4 5; do
    kill -0 "$pet_pid" 2>/dev/null || { echo "the pet ended at minute $minute: $(tail -n 5 "$work/pet.out")" >&2; exit 1; }
    n=$((n + 1))
    youtube_phase $((($(date +%s) - start) / 60))
    case $step in
      0) click_pet ;;
      1) copy_text ;;
      2) ((minute % 2)) && commit || companion_line ;;
      3) case $((minute % 6)) in
           0) menu_entry 2 ;; 1) menu_entry 3 ;; 2) menu_entry 4 ;; 3) menu_entry 5 ;; 4) menu_entry 6 ;; 5) menu_entry 1 ;;
         esac ;;
      4) open_term ;;
      5) ((${#terms[@]} > 3)) && close_term; companion_line ;;
    esac
    xset s reset
    delay=$((start + ((minute - 1) * 6 + step + 1) * step_s - $(date +%s)))
    ((delay <= 0)) || sleep "$delay"
  done
  sample "$minute"
done
cp "$pet/pinchlet.log" "${csv%.csv}.log" 2>/dev/null || true
awk -F, 'NR > 1 { m[$1] = $3 } END {
  first = (5 in m) ? 5 : 0; last = 0; for (k in m) if (k + 0 > last) last = k + 0
  printf "RSS %.1f MB at minute %d, %.1f MB at minute %d", m[first] / 1024, first, m[last] / 1024, last
  if (last > first) printf ": %+.2f MB/h", (m[last] - m[first]) / 1024 / ((last - first) / 60)
  print ""
}' "$csv"
