#!/usr/bin/env bash
# Thumbnailer benchmark: tandor-thumbnailer making the 256 px thumbnail of a
# cursor with a 96 x 96 32-bit entry and a 256 x 256 PNG entry (the sizes
# current themes ship), run as a file manager runs it, against a floor
# program that only starts and writes the same 256 x 256 pixels as a PNG with
# libpng. Prints hyperfine's table (mean and ratio to the floor), then CPU
# time and page faults from perf stat.
#
#   bash bench/thumbnailer/run.sh [BUILD_DIR]      (default: build-rel)
#
# BUILD_DIR is a Release build of the tree (see bench/README.md); the
# program and the cursor generator are built there.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build-rel}" && pwd)
RUNS=${BENCH_RUNS:-300}
WARMUP=${BENCH_WARMUP:-30}

cmake --build "$BUILD" --target tandor-thumbnailer make_sample_cursor -j2 >/dev/null
THUMBNAILER=$BUILD/thumbnailer/tandor-thumbnailer

WORK=$(mktemp -d "${TMPDIR:-/tmp}/thumbnailer-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# shellcheck disable=SC2046
cc -O2 -o "$WORK/floor" "$ROOT/bench/thumbnailer/floor.c" $(pkg-config --cflags --libs libpng)
# The same floor linked statically, as the Release thumbnailer is (shown
# for comparison; the target is the floor as cc links it by default).
# shellcheck disable=SC2046
cc -O2 -static -o "$WORK/floor-static" "$ROOT/bench/thumbnailer/floor.c" $(pkg-config --cflags --libs --static libpng)
cd "$WORK"
"$BUILD/tests/fixtures/make_sample_cursor" big256.cur large

# Both must really write the thumbnail, the same pixels, before they are
# timed; the floor gets the pixels the thumbnailer chose, as raw bytes.
"$THUMBNAILER" big256.cur out.png 256
convert out.png -depth 8 rgba:pixels.rgba
./floor pixels.rgba floor.png
./floor-static pixels.rgba floor.png
[ "$(compare -metric AE out.png floor.png null: 2>&1)" = 0 ] || { echo "the floor wrote other pixels" >&2; exit 1; }
# Shared libraries it loads (none when linked statically; never X's).
libraries=$(ldd "$THUMBNAILER" 2>&1 || true)
echo "tandor-thumbnailer: $(wc -c <"$THUMBNAILER") bytes; ldd: $libraries" | tr '\n\t' '  '
echo
if grep -q 'libX11\|libfltk' <<<"$libraries"; then echo "the thumbnailer loads X or FLTK" >&2; exit 1; fi

uptime
hyperfine -N --warmup "$WARMUP" --runs "$RUNS" \
  -n floor "./floor pixels.rgba floor.png" \
  -n floor-static "./floor-static pixels.rgba floor.png" \
  -n tandor-thumbnailer "$THUMBNAILER big256.cur out.png 256"

# CPU time and page faults, steadier than wall time on a shared machine.
for command in "./floor pixels.rgba floor.png" "./floor-static pixels.rgba floor.png" "$THUMBNAILER big256.cur out.png 256"; do
  echo "$command"
  perf stat -r "$RUNS" $command 2>&1 >/dev/null | grep -E 'task-clock|page-faults|elapsed' || true
done
