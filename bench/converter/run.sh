#!/usr/bin/env bash
# Converter benchmark: one generated 32x32 16-colour bitmap converted to an
# icon by bmpico, by icotool (icoutils) and by ImageMagick, against a floor
# program that only reads 630 bytes and writes 766 (built as cc builds it by
# default, and once more linked statically like bmpico's Release build).
# Prints a table of medians (over all runs of all rounds) and ratios to the
# floor.
#
#   bash bench/converter/run.sh [BUILD_DIR]      (default: build-convrel)
#
# bmpico is built in Release in BUILD_DIR from converter/ alone (it needs
# nothing else of the tree). icotool -c takes PNG only, so it
# gets the same picture converted to PNG by ImageMagick beforehand (its best
# input; the PNG step is not timed). ImageMagick is called through its own
# binary, found as convert-im6.q16 / magick, not whatever `convert` comes
# first in PATH.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build-convrel}
ROUNDS=${BENCH_ROUNDS:-5}
RUNS=${BENCH_RUNS:-100}
WARMUP=${BENCH_WARMUP:-10}

cmake -S "$ROOT/converter" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target bmpico -j2 >/dev/null
BMPICO=$BUILD/bmpico

IMAGEMAGICK=${IMAGEMAGICK:-}
if [ -z "$IMAGEMAGICK" ]; then
  for candidate in /usr/bin/convert-im6.q16 /usr/bin/magick /usr/bin/convert; do
    if [ -x "$candidate" ]; then IMAGEMAGICK=$candidate; break; fi
  done
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/bmpico-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cc -O2 -o "$WORK/make_bitmap" "$ROOT/bench/converter/make_bitmap.c"
cc -O2 -o "$WORK/floor" "$ROOT/bench/converter/floor.c"
cc -O2 -static -o "$WORK/floor-static" "$ROOT/bench/converter/floor.c"
cd "$WORK"
./make_bitmap pic.bmp
cp pic.bmp floor.bmp
cp pic.bmp floor-static.bmp
cp pic.bmp im.bmp
"$IMAGEMAGICK" pic.bmp pic.png

# Every program must really convert before it is timed.
"$BMPICO" pic.bmp && test "$(stat -c %s pic.ico)" = 766
./floor floor.bmp && test "$(stat -c %s floor.ico)" = 766
./floor-static floor-static.bmp && test "$(stat -c %s floor-static.ico)" = 766
icotool -c -o icotool.ico pic.png && test -s icotool.ico
"$IMAGEMAGICK" im.bmp im.ico && test -s im.ico

# Several short rounds instead of one long one, so that a change in the
# machine's load during the run hits every program alike.
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
for round in $(seq 1 "$ROUNDS"); do
  hyperfine -N --warmup "$WARMUP" --runs "$RUNS" --export-json "round$round.json" \
    -n floor "./floor floor.bmp" \
    -n "floor, linked statically" "./floor-static floor-static.bmp" \
    -n bmpico "$BMPICO pic.bmp" \
    -n "icotool -c (PNG input)" "icotool -c -o icotool.ico pic.png" \
    -n "ImageMagick convert" "$IMAGEMAGICK im.bmp im.ico" >/dev/null 2>&1
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

python3 - round*.json <<'PY'
import json, statistics, sys
times = {}
for path in sys.argv[1:]:
    for r in json.load(open(path))["results"]:
        times.setdefault(r["command"], []).append(r["times"])
median = {c: statistics.median(t for run in runs for t in run) for c, runs in times.items()}
fastest = {c: min(t for run in runs for t in run) for c, runs in times.items()}
print("| Program | Median (ms) | Median / floor | Fastest run (ms) | Fastest / floor's |")
print("|---|---:|---:|---:|---:|")
for c in times:
    print(f"| {c} | {median[c] * 1000:.3f} | {median[c] / median['floor']:.2f}x "
          f"| {fastest[c] * 1000:.3f} | {fastest[c] / fastest['floor']:.2f}x |")
PY
