#!/usr/bin/env bash
# Builds the fuzz harnesses of the parsers (the fuzz preset: clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each: first over its seed corpus in
# tests/fuzz/corpus/<name>/ (a regression run), then on new inputs for FUZZ_SECONDS (default 60;
# 0 runs the seeds only). New inputs go to build-fuzz/corpus/<name>/, a failing input to
# build-fuzz/artifacts/, each run's output to build-fuzz/logs/<name>.log.
#   bash scripts/fuzz.sh [NAME...]        (e.g. json_files; all harnesses without a name)
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
cmake --preset fuzz >/dev/null || exit 1
cmake --build build-fuzz -j "${JOBS:-$(nproc)}" || exit 1

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    names+=("$name")
  done
fi
mkdir -p build-fuzz/artifacts build-fuzz/logs
status=0
for name in "${names[@]}"; do
  harness=build-fuzz/tests/fuzz/fuzz_$name
  seeds=tests/fuzz/corpus/$name
  log=build-fuzz/logs/$name.log
  options=(-artifact_prefix="build-fuzz/artifacts/$name-" -timeout=10 -rss_limit_mb=2048)
  if ! "$harness" "${options[@]}" "$seeds"/* >"$log" 2>&1; then
    tail -30 "$log"
    echo "fuzz: $name FAILED on its seed corpus (see $log)"
    status=1
    continue
  fi
  echo "fuzz: $name: $(find "$seeds" -type f | wc -l) seeds pass"
  [ "$seconds" -gt 0 ] || continue
  mkdir -p "build-fuzz/corpus/$name"
  if ! "$harness" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    "build-fuzz/corpus/$name" "$seeds" >>"$log" 2>&1; then
    tail -30 "$log"
    echo "fuzz: $name FAILED (the input is in build-fuzz/artifacts/, see $log)"
    status=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "fuzz: $name: $runs executions in $seconds s, no failure"
done
exit $status
