#!/usr/bin/env bash
# Real-window benchmarks of tandor under Xvfb (no window manager):
#  1. start to window mapped, tandor against a bare FLTK window of the same
#     size, interleaved runs;
#  2. tandor's peak memory (/usr/bin/time -v), the bare window's beside it;
#  3. a drag of 1,000 moves over the magnified view: from the first event
#     sent (one xdotool run: press, 1,000 moves, release) to the last
#     painted cell being on the screen;
#  4. undo and redo of a stroke of 1,001 cells on a new cursor: from the
#     Ctrl+Z (Ctrl+Y) key sent to the stroke being gone (back) on the screen.
# Usage: bench/window/run.sh [BUILD_DIR]   (default build-fltkrel, Release)
# RUNS (default 30) start-ups per program, DRAGS (default 10) drags,
# UNDOS (default 20) undo and redo pairs.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/bench/window"
BUILD=${1:-$root/build-fltkrel}
RUNS=${RUNS:-30}
DRAGS=${DRAGS:-10}
UNDOS=${UNDOS:-20}

cmake -S "$root" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTANDOR_SANITIZE=OFF -DTANDOR_TESTS=ON \
  -DTANDOR_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target tandor bare_fltk_window x_probe make_sample_cursor >/dev/null
TANDOR="$BUILD/editor/tandor"
BARE="$BUILD/bench/window/bare_fltk_window"
export X_PROBE="$BUILD/tests/e2e/x_probe"

source "$root/bench/bench_lib.sh"
bench_setup
bench_start_xvfb 1024x768
file="$WORK/sample.cur"
"$BUILD/tests/fixtures/make_sample_cursor" "$file"

echo "== 1. start to window mapped ($RUNS runs each, interleaved)"
# Interleaved, so that the load of a shared machine falls on both alike.
ms_now() { echo $(($(date +%s%N) / 1000)); }
: >"$WORK/tandor.times"
: >"$WORK/bare.times"
for _ in 1 2 3; do "$here/until_mapped.sh" "$TANDOR" "$file"; "$here/until_mapped.sh" "$BARE" "$file"; done
for _ in $(seq "$RUNS"); do
  for which in tandor bare; do
    program=$TANDOR
    [ "$which" = bare ] && program=$BARE
    t0=$(ms_now)
    "$here/until_mapped.sh" "$program" "$file"
    echo $(($(ms_now) - t0)) >>"$WORK/$which.times"
  done
done
stats() {  # median and mean of microseconds, in ms
  sort -n "$1" | awk '{v[NR] = $1; s += $1} END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.1f %.1f %.1f %.1f", m / 1000, s / NR / 1000, v[1] / 1000, v[NR] / 1000 }'
}
read -r tm ta tmin tmax <<<"$(stats "$WORK/tandor.times")"
read -r bm ba bmin bmax <<<"$(stats "$WORK/bare.times")"
echo "tandor:           median $tm ms, mean $ta ms (min $tmin, max $tmax)"
echo "bare FLTK window: median $bm ms, mean $ba ms (min $bmin, max $bmax)"
awk -v t="$tm" -v b="$bm" 'BEGIN { printf "tandor / bare (medians): %.2f\n", t / b }'

echo "== 2. peak memory (maximum resident set size)"
for program in "$TANDOR" "$BARE"; do
  /usr/bin/time -v -o "$WORK/time.txt" "$program" "$file" 2>/dev/null &
  pid=$!
  "$X_PROBE" window-wait "$file" 20000
  "$X_PROBE" close "$(xdotool search --name "^$(printf '%s' "$file" | sed 's/[][\.*^$+?(){}|/]/\\&/g')\$" | head -n1)"
  wait "$pid" || true
  echo "$(basename "$program"): $(grep 'Maximum resident' "$WORK/time.txt" | awk '{print $NF}') kB"
done

echo "== 3. a drag of 1,000 moves ($DRAGS drags of each kind, each on a fresh window)"
# Press on cell (0, 0), then cells 1 to 1000 in rows of 32; the last move
# lands on cell (8, 31), olive before, black (palette index 0) once painted.
# a) real input through the X server, one xdotool run (its own pace is
#    the limit: the window keeps up); b) the same events sent at once with
#    XSendEvent: the time is the window's own.
# The classic controls lie below the menu bar (menu pixels).
menu=25
left=194 top=$((110 + menu))
args=(mousemove $((left + 61)) $((top + 21)) mousedown 1)
: >"$WORK/points"
echo "61 $((menu + 21))" >>"$WORK/points"
for k in $(seq 1 1000); do
  x=$((56 + (k % 32) * 10 + 5)) y=$((16 + (k / 32) * 10 + 5))
  args+=(mousemove $((left + x)) $((top + y)))
  y=$((menu + y))
  echo "$x $y" >>"$WORK/points"
done
args+=(mouseup 1)
last_x=$((left + 56 + 8 * 10 + 5)) last_y=$((top + 16 + 31 * 10 + 5))
for kind in xdotool xsendevent; do
  for run in $(seq "$DRAGS"); do
    cp "$WORK/sample.cur" "$WORK/drag.cur"
    "$TANDOR" "$WORK/drag.cur" 2>/dev/null &
    pid=$!
    "$X_PROBE" window-wait "$WORK/drag.cur" 20000
    win=$(xdotool search --name 'drag\.cur$' | head -n1)
    sleep 0.3
    start=$(date +%s%N)
    if [ "$kind" = xdotool ]; then
      xdotool "${args[@]}" &
    else
      "$X_PROBE" send-drag "$win" <"$WORK/points" &
    fi
    sender=$!
    "$X_PROBE" pixel-wait "$last_x" "$last_y" 000000 30000
    shown=$(date +%s%N)
    wait "$sender"
    sent=$(date +%s%N)
    echo "$kind drag $run: last cell shown after $(((shown - start) / 1000000)) ms" \
      "(sender done after $(((sent - start) / 1000000)) ms)"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
done

echo "== 4. undo and redo of a stroke of 1,001 cells ($UNDOS of each, on a new cursor)"
# The drag of part 3 on a blank cursor: black (colour 0) over olive
# (transparent). Each key is sent with XSendEvent; the time runs until the
# stroke's last cell has changed on the screen, drawn in the same update
# as the other 1,000.
"$TANDOR" --new "$WORK/undo.cur" 2>/dev/null &
pid=$!
"$X_PROBE" window-wait "$WORK/undo.cur" 20000
win=$(xdotool search --name 'undo\.cur$' | head -n1)
sleep 0.3
"$X_PROBE" send-drag "$win" <"$WORK/points"
"$X_PROBE" pixel-wait "$last_x" "$last_y" 000000 30000
: >"$WORK/undo.times"
: >"$WORK/redo.times"
for _ in $(seq "$UNDOS"); do
  "$X_PROBE" key-time "$win" ctrl+z "$last_x" "$last_y" 808000 30000 >>"$WORK/undo.times"
  "$X_PROBE" key-time "$win" ctrl+y "$last_x" "$last_y" 000000 30000 >>"$WORK/redo.times"
done
kill "$pid"
wait "$pid" 2>/dev/null || true
read -r um ua umin umax <<<"$(stats "$WORK/undo.times")"
read -r rm ra rmin rmax <<<"$(stats "$WORK/redo.times")"
echo "undo on the screen after: median $um ms, mean $ua ms (min $umin, max $umax)"
echo "redo on the screen after: median $rm ms, mean $ra ms (min $rmin, max $rmax)"
