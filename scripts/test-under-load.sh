#!/usr/bin/env bash
# The test suite on a busy machine: `make test` several times in a row (3 unless LOAD_RUNS says
# otherwise) in a fresh clone of this repository's committed state, while two CPU hogs
# (`yes > /dev/null`, at normal priority) run beside it. Prints each run's result and ctest's
# summary line; the logs stay in LOAD_LOGS (default build-load/ in this checkout). The hogs stop
# when the script ends, however it ends. Exit status 0 only when every run passed.
#   bash scripts/test-under-load.sh
#   LOAD_RUNS=1 LOAD_CTEST_ARGS="-R unit_core" bash scripts/test-under-load.sh     (a short check)
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
runs=${LOAD_RUNS:-3}
logs=${LOAD_LOGS:-$repo/build-load}
work=$(mktemp -d)
hogs=()
finish() {
  for pid in "${hogs[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

git clone -q "$repo" "$work/pinchlet" || exit 1
mkdir -p "$logs"
for _ in 1 2; do
  yes >/dev/null &
  hogs+=($!)
done
echo "load: two CPU hogs running (pids ${hogs[*]}); $runs run(s) of make test in $work/pinchlet"
failed=0
for run in $(seq "$runs"); do
  log=$logs/run-$run.log
  start=$SECONDS
  if make -C "$work/pinchlet" test CTEST_ARGS="${LOAD_CTEST_ARGS:-}" >"$log" 2>&1; then
    result=passed
  else
    result=FAILED
    failed=$((failed + 1))
  fi
  summary=$(grep -E 'tests passed|tests failed' "$log" | tail -1)
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  echo "load: run $run $result after $((SECONDS - start)) s (load average $load): ${summary:-no ctest summary, see $log}"
  grep -E '^\s+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception)' "$log" || true
done
echo "load: $((runs - failed)) of $runs run(s) passed; logs in $logs"
[ "$failed" -eq 0 ]
