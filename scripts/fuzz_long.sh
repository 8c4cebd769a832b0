#!/usr/bin/env bash
# Runs every fuzzer of a test build for a long time, all at once on every
# core, each on its own corpus with the limits its CTest test sets, and
# prints each target's executions and findings. The seeds come first (the
# tests that make them), so a fresh build works too.
#   bash scripts/fuzz_long.sh [BUILD] [SECONDS]      (build-test, 300)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-test}
SECONDS_EACH=${2:-300}
LOGS="$BUILD/fuzz-long"
mkdir -p "$LOGS"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}

ctest --test-dir "$BUILD" -R '_fuzz_seeds$|_seeds$' >/dev/null

# One line per fuzz test: its name, then its command with the time replaced.
ctest --test-dir "$BUILD" --show-only=json-v1 | python3 -c '
import json, shlex, sys
seconds = sys.argv[1]
for test in json.load(sys.stdin)["tests"]:
    if not test["name"].endswith("_fuzz"):
        continue
    command = [("-max_total_time=" + seconds) if part.startswith("-max_total_time=") else part
               for part in test["command"]]
    print(test["name"], shlex.join(command))
' "$SECONDS_EACH" >"$LOGS/commands"

# Every target at once: libFuzzer runs one process each, so the cores
# share them; the corpus folders are each target's own.
while read -r name command; do
  (eval "$command" >"$LOGS/$name.log" 2>&1; echo $? >"$LOGS/$name.status") &
done <"$LOGS/commands"
wait

failed=0
while read -r name command; do
  status=$(cat "$LOGS/$name.status")
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$LOGS/$name.log" | tail -1 | awk '{print $2}')
  printf '%-24s status %s  executions %s\n' "$name" "$status" "${runs:-?}"
  if [ "$status" != 0 ]; then failed=1; grep -m3 -E 'ERROR|SUMMARY|artifact' "$LOGS/$name.log" || true; fi
done <"$LOGS/commands"
exit $failed
