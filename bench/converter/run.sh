#!/usr/bin/env bash
# Converter benchmark: one generated 32x32 16-colour bitmap converted to an
# icon by bmpico, by icotool (icoutils) and by ImageMagick, against a floor
# program that only reads 630 bytes and writes 766 (built as cc builds it by
# default, and once more linked statically like bmpico's Release build).
# Prints a table of medians and ratios to the floor.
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
RUNS=${BENCH_RUNS:-500}
WARMUP=${BENCH_WARMUP:-50}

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

hyperfine -N --warmup "$WARMUP" --runs "$RUNS" --export-json results.json \
  -n floor "./floor floor.bmp" \
  -n "floor, linked statically" "./floor-static floor-static.bmp" \
  -n bmpico "$BMPICO pic.bmp" \
  -n "icotool -c (PNG input)" "icotool -c -o icotool.ico pic.png" \
  -n "ImageMagick convert" "$IMAGEMAGICK im.bmp im.ico" >/dev/null

python3 - results.json <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
floor = next(r["median"] for r in results if r["command"] == "floor")
print("| Program | Median (ms) | Ratio to floor |")
print("|---|---:|---:|")
for r in results:
    print(f"| {r['command']} | {r['median'] * 1000:.3f} | {r['median'] / floor:.2f}x |")
PY
