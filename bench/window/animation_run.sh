#!/usr/bin/env bash
# Real-window benchmarks of animated cursors in tandor under Xvfb (no
# window manager):
#  1. start to window mapped: a 60-frame animation of eleven sizes a frame
#     (16 to 256 pixels) against a one-entry 32 x 32 cursor, interleaved;
#  2. playing: how late each step is shown (the timer's firing minus the
#     step's due time from the start), over PLAY seconds of a 60-frame
#     animation of 100 ms steps, then of 17 ms steps (one jiffy);
#  3. peak memory (/usr/bin/time -v) of both files open in the window,
#     beside the animation's pixels.
# Usage: bench/window/animation_run.sh [BUILD_DIR]   (default build-rel, Release)
# RUNS (default 20) start-ups per file, PLAY (default 10) seconds of play.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$root/build-rel}
RUNS=${RUNS:-20}
PLAY=${PLAY:-10}

cmake -S "$root" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTANDOR_SANITIZE=OFF -DTANDOR_TESTS=ON \
  -DTANDOR_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target tandor x_probe make_sample_cursor open_animation play_timing >/dev/null
TANDOR="$BUILD/editor/tandor"
export X_PROBE="$BUILD/tests/e2e/x_probe"

source "$root/bench/bench_lib.sh"
bench_setup
bench_start_xvfb 1280x1024
sixty="$WORK/sixty.ani" one="$WORK/one.cur"
"$BUILD/bench/document/open_animation" --make "$sixty"
"$BUILD/tests/fixtures/make_sample_cursor" "$one" one
# The same frames at one jiffy a step ('rate' absent: anih's rate of 1).
python3 - "$sixty" "$WORK/fast.ani" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
at = data.find(b'anih')
struct.pack_into('<I', data, at + 8 + 28, 1)  # JifRate
open(sys.argv[2], 'wb').write(data)
PY
echo "files: $(stat -c %s "$sixty") bytes (60 frames), $(stat -c %s "$one") bytes (one entry)"
"$BUILD/bench/document/open_animation" "$sixty"

# One start-up: returns once the window named Title is viewable.
until_mapped() {
  "$TANDOR" "$1" 2>/dev/null &
  local pid=$!
  "$X_PROBE" window-wait "$2" 20000
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

echo "== 1. start to window mapped ($RUNS runs each, interleaved)"
us_now() { echo $(($(date +%s%N) / 1000)); }
: >"$WORK/sixty.times"
: >"$WORK/one.times"
for _ in 1 2 3; do until_mapped "$sixty" "$sixty - frame 1/60"; until_mapped "$one" "$one"; done
for _ in $(seq "$RUNS"); do
  t0=$(us_now); until_mapped "$sixty" "$sixty - frame 1/60"; echo $(($(us_now) - t0)) >>"$WORK/sixty.times"
  t0=$(us_now); until_mapped "$one" "$one"; echo $(($(us_now) - t0)) >>"$WORK/one.times"
done
stats() {  # median, mean, min, max of microseconds, in ms
  sort -n "$1" | awk '{v[NR] = $1; s += $1} END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.1f %.1f %.1f %.1f", m / 1000, s / NR / 1000, v[1] / 1000, v[NR] / 1000 }'
}
read -r sm sa smin smax <<<"$(stats "$WORK/sixty.times")"
read -r om oa omin omax <<<"$(stats "$WORK/one.times")"
echo "60 frames x 11 sizes: median $sm ms, mean $sa ms (min $smin, max $smax)"
echo "one 32 x 32 entry:    median $om ms, mean $oa ms (min $omin, max $omax)"
awk -v s="$sm" -v o="$om" 'BEGIN { printf "animation / one entry (medians): %.2f\n", s / o }'

echo "== 2. playing for $PLAY s: lateness of each step"
echo "100 ms steps: $("$BUILD/bench/window/play_timing" "$sixty" "$PLAY")"
echo "17 ms steps:  $("$BUILD/bench/window/play_timing" "$WORK/fast.ani" "$PLAY")"

echo "== 3. peak memory (maximum resident set size)"
for pair in "$sixty|$sixty - frame 1/60" "$one|$one"; do
  file=${pair%%|*} title=${pair#*|}
  /usr/bin/time -v -o "$WORK/time.txt" "$TANDOR" "$file" 2>/dev/null &
  pid=$!
  "$X_PROBE" window-wait "$title" 20000
  sleep 0.5
  "$X_PROBE" close "$(xdotool search --name "^$(printf '%s' "$title" | sed 's/[][\.*^$+?(){}|/]/\\&/g')\$" | head -n1)"
  wait "$pid" || true
  echo "$(basename "$file"): $(grep 'Maximum resident' "$WORK/time.txt" | awk '{print $NF}') kB"
done
