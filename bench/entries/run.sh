#!/usr/bin/env bash
# Benchmarks of every entry kind, Release build:
#  1. decoding every entry of an eleven-size 32-bit cursor (24 to 96 px) to
#     RGBA files, and to PNG files, side by side with ImageMagick's
#     `convert FILE out-%d.png` in one hyperfine run;
#  2. tandor from start to window mapped on that cursor and on the classic
#     32 x 32 sample, interleaved runs under Xvfb.
# Usage: bench/entries/run.sh [BUILD_DIR]   (default build-benchrel)
# RUNS (default 100) start-ups per file; DECODE=0 leaves part 1 out.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$root/build-benchrel}
RUNS=${RUNS:-100}

cmake -S "$root" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTANDOR_SANITIZE=OFF -DTANDOR_TESTS=ON \
  -DTANDOR_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target tandor decode_entries x_probe make_sample_cursor >/dev/null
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
: >"$WORK/sample.times"
: >"$WORK/sizes.times"
for _ in 1 2 3; do "$until_mapped" "$BUILD/editor/tandor" "$WORK/sample.cur"; "$until_mapped" "$BUILD/editor/tandor" "$WORK/sizes.cur"; done
for _ in $(seq "$RUNS"); do
  for which in sample sizes; do
    t0=$(ms_now)
    "$until_mapped" "$BUILD/editor/tandor" "$WORK/$which.cur"
    echo $(($(ms_now) - t0)) >>"$WORK/$which.times"
  done
done
median() { sort -n "$1" | awk '{v[NR] = $1} END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'; }
s=$(median "$WORK/sample.times")
m=$(median "$WORK/sizes.times")
echo "classic 32 x 32 sample: median $s ms"
echo "eleven-size 32-bit:     median $m ms"
awk -v m="$m" -v s="$s" 'BEGIN { printf "eleven sizes / sample (medians): %.2f\n", m / s }'
