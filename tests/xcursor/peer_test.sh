#!/usr/bin/env bash
# xcurconv against the two-program way: ImageMagick writes every entry of a
# 32-bit multi-size cursor as a PNG, xcursorgen builds the Xcursor file from
# a configuration with the sizes and hotspots. Both files, read by
# libXcursor, must hold the same images (xcursorgen premultiplies too).
# Needs in the environment (set by CTest): XCURCONV, PROBE, MAKE_FILES.
set -euo pipefail
WORK=$(mktemp -d "${TMPDIR:-/tmp}/xcurconv-peer.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
IMAGEMAGICK=/usr/bin/convert-im6.q16
[ -x "$IMAGEMAGICK" ] || IMAGEMAGICK=convert

# The fixtures' hotspots: side / 4, side / 3.
"$MAKE_FILES" cursor arrow.cur 3 16 24 32 48 64
"$IMAGEMAGICK" arrow.cur arrow-%d.png
i=0
for side in 16 24 32 48 64; do
  echo "$side $((side / 4)) $((side / 3)) arrow-$i.png"
  i=$((i + 1))
done >arrow.cfg
xcursorgen arrow.cfg peer
"$XCURCONV" arrow.cur
"$PROBE" same arrow peer
echo ok
