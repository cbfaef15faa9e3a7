#!/usr/bin/env bash
# The benchmarks' own set-up: installs the comparison programs of bench/packages.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/../scripts/install-deps.sh" "$here/packages.txt"
