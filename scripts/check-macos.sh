#!/usr/bin/env bash
# Compiles the macOS platform layer (src/platform/macos/) on this Linux machine, without linking:
# clang -fsyntax-only with the project's warnings as errors, against stand-ins for the few macOS
# system headers it includes (tests/support/macos-stubs/) and this machine's Qt headers. So every
# change is compiled for macOS somewhere, though no Mac is at hand. Takes a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
# The warnings every build of the project uses, as CMakeLists.txt names them.
read -r -a warnings < <(sed -n 's/^add_compile_options(\(-Wall[^)]*\))$/\1/p' CMakeLists.txt)
[ ${#warnings[@]} -gt 0 ] || { echo "macos check: the project's warnings not found in CMakeLists.txt" >&2; exit 1; }
read -r -a qt < <(pkg-config --cflags Qt6Widgets)
status=0
count=0
for source in src/platform/macos/*.cpp; do
  count=$((count + 1))
  clang++ -std=c++20 -fsyntax-only -fPIC "${warnings[@]}" -Werror \
    -isystem tests/support/macos-stubs "${qt[@]}" -Isrc "$source" || status=1
done
[ "$status" -eq 0 ] && echo "macos check: $count sources compile" || echo "macos check: FAILED"
exit "$status"
