#!/usr/bin/env bash
# The sanitizer builds of CI: every unit and integration test under AddressSanitizer with
# UndefinedBehaviorSanitizer, and the tests of the threaded parts (AI workers, sound queue, log)
# under ThreadSanitizer. Runs on the private headless desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}

cmake --preset asan >/dev/null
cmake --build build-asan -j "$jobs"
# Timing tests say nothing under a sanitizer's slowdown; they run in the release build.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  bash scripts/with-desktop.sh ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 300 -LE e2e \
  -E '^TickPace\.'

# The real pet under AddressSanitizer, driven from outside: the menu entries that open a dialog
# (a nested event loop inside a menu action), three times in a row.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  bash scripts/own-network.sh bash scripts/with-desktop.sh ctest --test-dir build-asan --output-on-failure \
  --timeout 300 -L e2e -R '^MenuInUseTest\.'

# The key lookup's tests (integration_store) go through libsecret into GLib, which is not built
# with ThreadSanitizer and whose own thread pool it reports as racing with itself: they run under
# AddressSanitizer only.
threaded=(unit_core unit_platform unit_ai integration_ai)
cmake --preset tsan >/dev/null
cmake --build build-tsan -j "$jobs" --target "${threaded[@]}"
for test in "${threaded[@]}"; do
  echo "ThreadSanitizer: $test"
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 QT_QPA_PLATFORM=offscreen \
    bash scripts/with-desktop.sh "build-tsan/tests/$test" --gtest_brief=1
done
