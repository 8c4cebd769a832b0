#!/usr/bin/env bash
# xcurconv benchmark, building from xcursorgen configurations: a theme's
# worth of cursors, 30 configurations of 11 sizes (16, 20, 24, 28, 32, 40,
# 48, 56, 64, 96 and 128 pixels) each naming its PNG images (generated
# here), built by one xcurconv call against xcursorgen run once per
# configuration. Both must give the same bytes before they are timed.
# xcurconv flushes its outputs to disk before it renames them; xcursorgen
# does not, so a third line adds one flush of the file system (sync -f) to
# it for the same durability.
#
#   bash bench/xcursor/run_config.sh [BUILD_DIR]      (default: build-rel)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build-rel}
RUNS=${BENCH_RUNS:-10}

cmake --build "$BUILD" --target xcurconv -j2 >/dev/null
XCURCONV=$BUILD/xcursor/xcurconv

WORK=$(mktemp -d "${TMPDIR:-/tmp}/xcurconv-config-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/cfg" "$WORK/ours" "$WORK/peer"
# Each picture differs (cursor, size): an opaque arrow-like wedge, a
# half-transparent band and a transparent rest, so that premultiplying
# matters.
python3 - "$WORK/cfg" <<'PY'
import struct, sys, zlib
folder = sys.argv[1]
sizes = [16, 20, 24, 28, 32, 40, 48, 56, 64, 96, 128]
def png(side, seed):
    rows = bytearray()
    for y in range(side):
        rows.append(0)
        for x in range(side):
            if x <= y and x + y < side + seed % 7:
                rows += bytes(((x * 9 + seed) % 256, (y * 5 + seed * 3) % 256, (x + y + seed) % 256, 255))
            elif x <= y + side // 4:
                rows += bytes(((seed * 11) % 256, 40, 90, 128))
            else:
                rows += bytes((0, 0, 0, 0))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
for c in range(30):
    lines = []
    for side in sizes:
        name = f"cursor{c}-{side}.png"
        open(f"{folder}/{name}", "wb").write(png(side, c))
        lines.append(f"{side} {side // 8} {side // 6} {name}\n")
    open(f"{folder}/cursor{c}.cfg", "w").write("".join(lines))
PY
cat >"$WORK/peer.sh" <<PEER
cd "$WORK/cfg"
for cfg in *.cfg; do xcursorgen "\$cfg" "../peer/\${cfg%.cfg}"; done
PEER

cd "$WORK"
"$XCURCONV" -f -o ours cfg/*.cfg
bash peer.sh
diff -r ours peer
echo "$(ls ours | wc -l) Xcursor files, byte for byte the same as xcursorgen's" >&2

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
hyperfine --warmup 1 --runs "$RUNS" --export-markdown times.md \
  -n "xcurconv (one call, 30 configurations)" "$XCURCONV -f -o ours cfg/*.cfg" \
  -n "xcursorgen (once per configuration)" "bash peer.sh" \
  -n "xcursorgen, then sync -f (as durable as xcurconv's outputs)" "bash peer.sh && sync -f peer" >&2
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
cat times.md
