#!/usr/bin/env bash
# End-to-end checks of the self-update under wine (run by wine-tests.sh inside the private desktop,
# after sign-test-files.sh has made the signed executables in <build>/signed). The installed
# program is the test-signed Pinchlet.exe in a folder whose name a batch file treats specially;
# a local server plays the product site. Each run waits for the automatic update check to show
# the dialog and clicks "Update now":
#   - an update signed by another certificate is refused: the program keeps running, its
#     executable is unchanged, the error log says why and the browser gets the download page;
#   - an update signed like the installed program is downloaded, unpacked and checked; the program
#     quits, swap.bat replaces the executable and starts it, and nothing of the update is left in
#     the temporary folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e-common.sh
source "$here/e2e-common.sh"
build=$1
signed=$build/signed
out=$build/e2e-update
rm -rf "$out" && mkdir -p "$out/site"

app="$out/Pinchlet 100% & co"
cp -r "$build/Pinchlet" "$app"
cp "$signed/installed.exe" "$app/Pinchlet.exe"

# The product site: the version document names the update archive and the download page.
port=8765
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/site" > "$out/site.log" 2>&1 &
site=$!
stop_site() { kill "$site" 2>/dev/null || true; }
trap stop_site EXIT
# An archive as the product site would offer it: a read-me first, the executable in a folder.
make_zip() { # make_zip <zip> <exe>
  python3 - "$1" "$2" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("Pinchlet 1.7/README.txt", "What's new in 1.7")
    z.write(sys.argv[2], "Pinchlet 1.7/Pinchlet.exe")
PY
}
make_zip "$out/site/good.zip" "$signed/update.exe"
make_zip "$out/site/other-signer.zip" "$signed/other-signer.exe"
offer() { # offer <zip name>
  printf '{"version": "1.7", "notes": "Faster claws.", "url": "http://127.0.0.1:%s/download", "win": "http://127.0.0.1:%s/%s"}\n' \
    "$port" "$port" "$1" > "$out/site/version.json"
}

# The user's browser, as wine starts it for a web address: writes down what it was asked to open.
opened=$out/browser.txt
cat > "$out/browser" <<EOF
#!/bin/sh
echo "\$1" >> "$opened"
EOF
chmod +x "$out/browser"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$out/browser" /f >/dev/null 2>&1

conf=$(wine_folder APPDATA)/Pinchlet
temp=$(wine_folder TEMP)
fresh_config() {
  rm -rf "$conf" && mkdir -p "$conf"
  printf '{"name": "Tester", "site_url": "http://127.0.0.1:%s"}\n' "$port" > "$conf/config.json"
}

# Starts the installed program, waits for the dialog that the automatic check opens 12 s after the
# start, and clicks its first button, "Update now", at the left of the bar along its bottom, until
# the dialog has gone (a click before it is laid out and drawn finds no button).
start_and_update() { # start_and_update <log>; sets $pet
  wine "$app/Pinchlet.exe" > "$1" 2>&1 &
  pet=$!
  dialog=""
  wait_for 90 eval 'dialog=$(xdotool search --name "update available" 2>/dev/null | head -1); [ -n "$dialog" ]' ||
    return 1
  wait_for 60 click_update_now || return 1
  import -window root "${1%.log}-clicked.png"
}
click_update_now() { # true once the dialog is no longer shown
  local info x y h
  info=$(xwininfo -id "$dialog" 2>/dev/null) || return 0
  grep -q IsViewable <<<"$info" || return 0
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  h=$(awk '/Height:/ {print $2}' <<<"$info")
  xdotool mousemove "$((x + 30))" "$((y + h - 25))" click 1
  return 1
}
exe_is() { cmp -s "$app/Pinchlet.exe" "$1"; }

# 1. Signed by someone else: refused.
fresh_config
offer other-signer.zip
rm -f "$opened"
check "the update dialog opens and is answered (refused update)" start_and_update "$out/refused.log"
check "the browser is sent to the download page" \
  wait_for 120 grep -qx "http://127.0.0.1:$port/download" "$opened"
check "the refused program keeps running" kill -0 "$pet"
check "its executable is unchanged" exe_is "$signed/installed.exe"
logged_refusal() { grep -A1 "\] self_update$" "$conf/pinchlet.log" | grep -q "refused: .*another certificate"; }
check "the error log says why, under self_update" logged_refusal
check "the archive was fetched from the site" grep -q "GET /other-signer.zip" "$out/site.log"
end_session "$pet"
cp "$conf/pinchlet.log" "$out/refused-pinchlet.log" 2>/dev/null || true

# 2. Signed like the installed program: replaces it and starts.
fresh_config
offer good.zip
rm -f "$opened" && rm -rf "$temp"/pinchlet_upd_*
check "the update dialog opens and is answered (good update)" start_and_update "$out/updated.log"
check "the old program quits" wait_for 120 eval "! kill -0 $pet 2>/dev/null"
wait "$pet" 2>/dev/null || true
check "swap.bat puts the new executable in its place" wait_for 90 exe_is "$signed/update.exe"
check "and starts it" wait_for 90 eval '[ -n "$(pet_windows)" ]'
check "the archive, the swap script and the unpacked executable are gone" \
  wait_for 30 eval '[ -z "$(find "$temp" -path "*/pinchlet_upd_*/*" -print -quit)" ]'
check "no browser was opened" test ! -e "$opened"
end_session ""
cp "$conf/pinchlet.log" "$out/updated-pinchlet.log" 2>/dev/null || true

summary
