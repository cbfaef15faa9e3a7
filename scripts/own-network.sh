#!/usr/bin/env bash
# Runs a command in a network namespace of its own, with only the loopback interface, up. The
# end-to-end tests start the real pet, whose single-instance port is machine-wide: without this a
# pet already running on the machine would answer them in place of the pet under test.
# As root a plain network namespace (unshare -n); as another user one inside a user namespace
# (unshare -rn) where the system allows that; otherwise the command runs as it is, after a note.
#   bash scripts/own-network.sh COMMAND [ARGS...]
set -euo pipefail
ip=$(PATH=$PATH:/usr/sbin:/sbin command -v ip || true)
inner='"$0" link set lo up && exec "$@"'
if [ -n "$ip" ]; then
  if [ "$(id -u)" -eq 0 ] && unshare -n "$ip" link set lo up 2>/dev/null; then
    exec unshare -n bash -c "$inner" "$ip" "$@"
  fi
  if unshare -rn "$ip" link set lo up 2>/dev/null; then
    exec unshare -rn bash -c "$inner" "$ip" "$@"
  fi
fi
echo "note: the tests run on this machine's own network, where a pet already running can disturb the" \
  "end-to-end tests: no network namespace could be made (unshare -n needs root, unshare -rn needs" \
  "user namespaces, and both need ip from iproute2)" >&2
exec "$@"
