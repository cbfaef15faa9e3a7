#!/usr/bin/env bash
# CI: builds the Debian package (make package) and checks it: lintian finds no error or warning,
# apt can install it here, the desktop entry, metainfo and man page pass their validators, the
# entry's icon is installed in every size as the crab's pixels, and the packaged pet runs from
# the package's files on a private headless desktop in its own network namespace.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh scripts/packages-check.txt

start=$(date +%s)
make package
echo "package: built in $(($(date +%s) - start)) s"
debs=(build/pinchlet_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "package: expected one package, found ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}

# Only information tags are left (binary-has-unneeded-section: CPack's strip keeps .comment).
lintian --fail-on error,warning "$deb"
echo "lintian: no errors or warnings"

apt-get install --simulate "./$deb" >/dev/null
echo "apt: $deb installs here (simulated)"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
entry=("$root"/usr/share/applications/*.desktop)
desktop-file-validate "${entry[@]}"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
man_warnings=$(man --warnings -l "$root/usr/share/man/man1/pinchlet.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || { echo "man page: $man_warnings" >&2; exit 1; }
[ "$(grep -oP '^Exec=\K\S+' "${entry[@]}")" = pinchlet ] && [ -x "$root/usr/bin/pinchlet" ]
icon=$(grep -oP '^Icon=\K.+' "${entry[@]}")
python3 scripts/check-icons.py "$root" "$icon" src/core/sprites.h
echo "desktop entry, metainfo and man page valid; Exec and Icon=$icon resolve in the package"
# The GNOME Shell extension in both forms, each in the folder its uuid names.
for uuid in pinchlet-windows-legacy@pinchlet.app pinchlet-windows@pinchlet.app; do
  extension=$root/usr/share/gnome-shell/extensions/$uuid
  [ -s "$extension/extension.js" ] && python3 -c 'import json, sys; sys.exit(json.load(open(sys.argv[1]))["uuid"] != sys.argv[2])' \
    "$extension/metadata.json" "$uuid" || { echo "package: no GNOME Shell extension $uuid" >&2; exit 1; }
done
echo "GNOME Shell extensions: both in /usr/share/gnome-shell/extensions"

unshare -n bash -c "ip link set lo up && bash scripts/with-desktop.sh bash scripts/check-packaged-pet.sh '$root'"
echo "package: $deb ($(stat -c %s "$deb") bytes)"
dpkg-deb -f "$deb" Depends Recommends Suggests Installed-Size
