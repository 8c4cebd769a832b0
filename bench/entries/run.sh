#!/usr/bin/env bash
# Benchmarks of every entry kind, Release build:
#  1. decoding every entry of an eleven-size 32-bit cursor (24 to 96 px) to
#     RGBA files, and to PNG files, side by side with ImageMagick's
#     `convert FILE out-%d.png` in one hyperfine run;
#  2. tandor from start to window mapped on that cursor and on the classic
#     32 x 32 sample, each beside a bare FLTK window of the same size,
#     interleaved runs under Xvfb.
# Usage: bench/entries/run.sh [BUILD_DIR]   (default build-benchrel)
# RUNS (default 100) start-ups per file; DECODE=0 leaves part 1 out.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$root/build-benchrel}
RUNS=${RUNS:-100}

cmake -S "$root" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTANDOR_SANITIZE=OFF -DTANDOR_TESTS=ON \
  -DTANDOR_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target tandor decode_entries x_probe make_sample_cursor bare_fltk_window >/dev/null
export X_PROBE="$BUILD/tests/e2e/x_probe"

source "$root/bench/bench_lib.sh"
bench_setup
"$BUILD/tests/fixtures/make_sample_cursor" "$WORK/sizes.cur" sizes
"$BUILD/tests/fixtures/make_sample_cursor" "$WORK/sample.cur"
# The outputs go to memory (tmpfs) where there is one, alike for both, so
# that the disk does not weigh on the decoding measured.
OUT=$(mktemp -d /dev/shm/tandor-decode.XXXXXX 2>/dev/null || mktemp -d "$WORK/out.XXXXXX")
trap 'bench_cleanup; rm -rf "$OUT"' EXIT
mkdir -p "$OUT/ours" "$OUT/ourpng" "$OUT/magick"

if [ "${DECODE:-1}" != 0 ]; then
echo "== 1. every entry to RGBA: $(stat -c %s "$WORK/sizes.cur") bytes, 11 entries"
hyperfine -N --warmup 5 --min-runs 50 \
  -n "decode_entries (RGBA)" "$BUILD/bench/entries/decode_entries $WORK/sizes.cur $OUT/ours" \
  -n "decode_entries (PNG)" "$BUILD/bench/entries/decode_entries $WORK/sizes.cur $OUT/ourpng png" \
  -n "convert (ImageMagick)" "convert $WORK/sizes.cur $OUT/magick/out-%d.png"

fi

echo "== 2. start to window mapped ($RUNS runs each, interleaved)"
bench_start_xvfb 1280x1024
until_mapped="$root/bench/window/until_mapped.sh"
ms_now() { echo $(($(date +%s%N) / 1000)); }
BARE="$BUILD/bench/window/bare_fltk_window"
# The client size tandor's window takes for each file on this screen.
client_size() {
  "$BUILD/editor/tandor" "$1" 2>/dev/null &
  local pid=$! win
  win=$(xdotool search --sync --onlyvisible --name "^$1\$" | head -n1)
  xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
read -r sample_w sample_h <<<"$(client_size "$WORK/sample.cur")"
read -r sizes_w sizes_h <<<"$(client_size "$WORK/sizes.cur")"
echo "windows: sample ${sample_w}x${sample_h}, eleven sizes ${sizes_w}x${sizes_h}"
for which in sample sizes bare-sample bare-sizes; do : >"$WORK/$which.times"; done
start_one() {  # start_one NAME: one start-up of that program, timed
  case "$1" in
    sample | sizes) "$until_mapped" "$BUILD/editor/tandor" "$WORK/$1.cur" ;;
    bare-sample) "$until_mapped" "$BARE" "$WORK/sample.cur" "$sample_w" "$sample_h" ;;
    bare-sizes) "$until_mapped" "$BARE" "$WORK/sizes.cur" "$sizes_w" "$sizes_h" ;;
  esac
}
for _ in 1 2 3; do for which in sample sizes bare-sample bare-sizes; do start_one "$which"; done; done
for _ in $(seq "$RUNS"); do
  for which in sample bare-sample sizes bare-sizes; do
    t0=$(ms_now)
    start_one "$which"
    echo $(($(ms_now) - t0)) >>"$WORK/$which.times"
  done
done
median() { sort -n "$1" | awk '{v[NR] = $1} END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'; }
s=$(median "$WORK/sample.times")
m=$(median "$WORK/sizes.times")
bs=$(median "$WORK/bare-sample.times")
bm=$(median "$WORK/bare-sizes.times")
echo "classic 32 x 32 sample: median $s ms (bare FLTK window of its size: $bs ms)"
echo "eleven-size 32-bit:     median $m ms (bare FLTK window of its size: $bm ms)"
awk -v m="$m" -v s="$s" 'BEGIN { printf "eleven sizes / sample (medians): %.2f\n", m / s }'
awk -v t="$s" -v b="$bs" 'BEGIN { printf "sample / bare window of its size: %.2f\n", t / b }'
awk -v t="$m" -v b="$bm" 'BEGIN { printf "eleven sizes / bare window of its size: %.2f\n", t / b }'
