#!/usr/bin/env bash
# Themes from SVG sources: a generated theme of 50 cursors (49 still, one
# spinner of 24 frames) drawn on a 256 canvas, built for X at the 14 sizes
# of clickgen's default set, drawn flat and again with a drop shadow
# (bench/themes/shadow.py) as most themes are, by xcurconv --build in one call against the
# shell pipeline theme authors run (rsvg-convert per size and frame, then
# xcursorgen per cursor, one cursor per job of xargs -P), both on the same
# cores: 4 (taskset -c 0-3) and 1 (taskset -c 0). Both outputs are checked
# for the same pixels first. Then xcurconv's speed-up from 1 to 4 threads,
# and its peak memory (/usr/bin/time -v) for themes of 50 and 500 cursors.
#
#   bash bench/themes/run.sh [BUILD_DIR]      (default: build-rel)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build-rel}
RUNS=${BENCH_RUNS:-5}
SIZES=16,20,22,24,28,32,40,48,56,64,72,80,88,96

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTANDOR_TESTS=ON >/dev/null
cmake --build "$BUILD" --target xcurconv make_svg_theme -j"$(nproc)" >/dev/null
XCURCONV=$BUILD/xcursor/xcurconv
MAKE_THEME=$(find "$BUILD" -name make_svg_theme -type f -perm -u+x | head -n1)

WORK=$(mktemp -d "${TMPDIR:-/tmp}/theme-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
"$MAKE_THEME" flat 49 24
"$MAKE_THEME" big 499 24
cp -r flat shadowed
python3 "$ROOT/bench/themes/shadow.py" shadowed/svg
for src in flat shadowed; do
echo "== the theme drawn $src" >&2
python3 "$ROOT/bench/themes/peer.py" $src/x.build.toml $src/svg "$SIZES" "$WORK/peer" "$WORK/jobs"

ours() {  # CPUS THREADS
  taskset -c "$1" "$XCURCONV" --build $src/x.build.toml -d $src/svg -s "$SIZES" -j "$2" -f -o "$WORK/ours"
}
peer() {  # CPUS JOBS
  rm -rf "$WORK/peer"
  ls "$WORK"/jobs/*.sh | taskset -c "$1" xargs -P "$2" -n 1 bash
}

# Both ways must build the same cursors before they are timed.
ours 0-3 4
peer 0-3 4
THEME=$(ls "$WORK/ours")
PYTHONPATH="$ROOT/bench" python3 - "$WORK/ours/$THEME/cursors" "$WORK/peer/cursors" <<'PY'
import os, sys
from xcursor_images import images
ours, peer = sys.argv[1], sys.argv[2]
names = sorted(n for n in os.listdir(peer) if not os.path.islink(os.path.join(peer, n)))
worst = 0
for name in names:
    a, b = images(os.path.join(ours, name)), images(os.path.join(peer, name))
    assert len(a) == len(b), f"{name}: {len(a)} images against {len(b)}"
    # xcursorgen gives a still image the delay 50, xcurconv 0 (it never advances).
    animated = len(a) > len({i[0] for i in a})
    key = (lambda i: i[:6]) if animated else (lambda i: i[:5])
    for x, y in zip(sorted(a, key=lambda i: i[:2]), sorted(b, key=lambda i: i[:2])):
        assert key(x) == key(y), f"{name}: image {x[:6]} against {y[:6]}"
        worst = max(worst, max(abs(p - q) for p, q in zip(x[6], y[6])))
    for link in os.listdir(peer):
        if os.path.islink(os.path.join(peer, link)):
            assert os.path.exists(os.path.join(ours, link)), f"link {link} missing"
print(f"{len(names)} cursors: sizes, hotspots and delays equal, pixels within {worst} level(s)", file=sys.stderr)
PY

hyperfine --runs "$RUNS" --warmup 1 -N \
  -n "xcurconv, 4 cores" "taskset -c 0-3 $XCURCONV --build $src/x.build.toml -d $src/svg -s $SIZES -j 4 -f -o $WORK/ours" \
  -n "xcurconv, 4 cores, 1 thread" "taskset -c 0-3 $XCURCONV --build $src/x.build.toml -d $src/svg -s $SIZES -j 1 -f -o $WORK/ours" \
  -n "rsvg-convert + xcursorgen, 4 cores" "bash -c 'rm -rf $WORK/peer; ls $WORK/jobs/*.sh | taskset -c 0-3 xargs -P 4 -n 1 bash'"
hyperfine --runs "$RUNS" --warmup 1 -N \
  -n "xcurconv, 1 core" "taskset -c 0 $XCURCONV --build $src/x.build.toml -d $src/svg -s $SIZES -j 1 -f -o $WORK/ours" \
  -n "rsvg-convert + xcursorgen, 1 core" "bash -c 'rm -rf $WORK/peer; ls $WORK/jobs/*.sh | taskset -c 0 xargs -P 1 -n 1 bash'"

done

for theme in flat big; do
  /usr/bin/time -v taskset -c 0-3 "$XCURCONV" --build $theme/x.build.toml -d $theme/svg -s "$SIZES" -j 4 -f \
      -o "$WORK/mem-$theme" 2>"$WORK/time-$theme" >/dev/null
  echo "peak memory, $(grep -c '^\[cursors\.' $theme/x.build.toml | awk '{print $1 - 1}') cursors:" \
    "$(grep 'Maximum resident' "$WORK/time-$theme" | awk '{print $NF}') KB"
done
