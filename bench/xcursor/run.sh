#!/usr/bin/env bash
# xcurconv benchmark: a generated theme of 30 multi-size 32-bit cursors
# (11 sizes, 24 to 96) and 2 animated ones (8 frames each) converted to
# Xcursor files by xcurconv in one call, against the two-program way:
# ImageMagick writes every entry of every .cur as a PNG, then xcursorgen
# builds each Xcursor file from a configuration giving sizes, hotspots and
# delays (generated here; a person would write it by hand). Both in one
# hyperfine run. Then the peak memory of xcurconv (/usr/bin/time -v) on the
# largest input, less that of converting a tiny cursor (the program itself
# and its libraries), against the input's size.
#
#   bash bench/xcursor/run.sh [BUILD_DIR]      (default: build-xcurrel)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build-xcurrel}
RUNS=${BENCH_RUNS:-10}

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTANDOR_BENCH=ON >/dev/null
cmake --build "$BUILD" --target xcurconv make_theme make_cursor_files -j2 >/dev/null
XCURCONV=$BUILD/xcursor/xcurconv
IMAGEMAGICK=${IMAGEMAGICK:-}
if [ -z "$IMAGEMAGICK" ]; then
  for candidate in /usr/bin/convert-im6.q16 /usr/bin/magick /usr/bin/convert; do
    if [ -x "$candidate" ]; then IMAGEMAGICK=$candidate; break; fi
  done
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/xcurconv-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
"$BUILD/bench/xcursor/make_theme" win peer
mkdir ours peer/out
cat >peer.sh <<PEER
cd "$WORK/peer"
for cur in *.cur; do "$IMAGEMAGICK" "\$cur" "\${cur%.cur}-%d.png"; done
for cfg in *.cfg; do xcursorgen "\$cfg" "out/\${cfg%.cfg}"; done
PEER

# Both ways must really convert, to the same pixels, before they are timed.
"$XCURCONV" -f -o ours win/*.cur win/*.ani
bash peer.sh
PYTHONPATH="$ROOT/bench" python3 - ours peer/out <<'PY'
import os, sys
from xcursor_images import images as all_fields
def images(path):  # delays aside: the two ways give still images different ones
    return [i[:5] + i[6:] for i in all_fields(path)]
names = sorted(os.listdir(sys.argv[1]))
assert len(names) == 32, names
for name in names:
    a, b = images(os.path.join(sys.argv[1], name)), images(os.path.join(sys.argv[2], name))
    assert a == b, f"{name}: xcurconv and ImageMagick + xcursorgen differ"
print(f"{len(names)} Xcursor files, every image's size, hotspot and pixels equal in both ways", file=sys.stderr)
PY

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
hyperfine --warmup 1 --runs "$RUNS" --export-markdown times.md \
  -n "xcurconv (one call, 32 files)" "$XCURCONV -f -o ours win/*.cur win/*.ani" \
  -n "ImageMagick convert + xcursorgen" "bash peer.sh" >&2
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
cat times.md

largest=$(ls -S win/* | head -n1)
peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'; }
"$BUILD/tests/xcursor/make_cursor_files" cursor tiny.cur 1 2
big_kb=$(peak "$XCURCONV" -f -o ours "$largest")
small_kb=$(peak "$XCURCONV" -f -o ours tiny.cur)
input_kb=$(( $(stat -c %s "$largest") / 1024 ))
echo
echo "| Peak memory (maximum resident set) | kB |"
echo "|---|---:|"
echo "| largest input, $(basename "$largest") (file size) | $input_kb |"
echo "| xcurconv converting it | $big_kb |"
echo "| xcurconv converting a 2 x 2 cursor (program and libraries) | $small_kb |"
echo "| difference / largest input | $(python3 -c "print(f'{($big_kb - $small_kb) / $input_kb:.2f}x')") |"

# Loading costs what the table of contents names, not the file's size: the
# largest Xcursor output at the start of a sparse 2 GB file, against the
# same file as it is (X to Windows both).
xfile=$(ls -S ours/* | head -n1)
cp "$xfile" plain
cp "$xfile" sparse
truncate -s 2G sparse
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
hyperfine --warmup 1 --runs "$RUNS" --export-markdown sparse.md \
  -n "Xcursor file ($(stat -c %s plain) bytes)" "$XCURCONV -f -o plain.cur plain" \
  -n "the same at the start of a sparse 2 GB file" "$XCURCONV -f -o sparse.cur sparse" >&2
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
cat sparse.md
cmp plain.cur sparse.cur
echo
echo "| Peak memory, X to Windows | kB |"
echo "|---|---:|"
echo "| $(basename "$xfile") as it is ($(( $(stat -c %s plain) / 1024 )) kB) | $(peak "$XCURCONV" -f -o plain.cur plain) |"
echo "| the same at the start of a sparse 2 GB file | $(peak "$XCURCONV" -f -o sparse.cur sparse) |"
