#!/usr/bin/env bash
# xcurconv's outputs as X sees them, under a private Xvfb (-noreset):
# a converted cursor set as the real pointer of a window reads back through
# XFixes with the source's pixels and hotspot, at several sizes; a converted
# Windows folder, found through XCURSOR_PATH and XCURSOR_THEME, gives
# left_ptr, text and wait by name.
# Needs in the environment (set by CTest): XCURCONV, PROBE, MAKE_FILES.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/xcurconv-xvfb.XXXXXX")
XVFB_PID=""
cleanup() {
  local status=$?
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  if [ "$status" -ne 0 ]; then echo "work folder kept: $WORK" >&2; else rm -rf "$WORK"; fi
  exit "$status"
}
trap cleanup EXIT
cd "$WORK"

# Xvfb picks a free display itself; -noreset keeps it up between clients.
Xvfb -displayfd 3 -noreset -screen 0 640x480x24 -nolisten tcp 3>display 2>xvfb.err &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s display ] && break
  kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat xvfb.err)"
  sleep 0.1
done
[ -s display ] || fail "Xvfb did not report its display"
export DISPLAY=":$(head -n1 display)"

# One file as the pointer: a 32-bit multi-size cursor, and a 4-bit cursor
# with XOR pixels (shown inverted).
"$MAKE_FILES" cursor multi.cur 5 24 32 48
"$MAKE_FILES" xor xor.cur
"$XCURCONV" multi.cur xor.cur || fail "conversion failed"
for size in 24 32 48; do
  "$PROBE" pointer multi.cur multi "$size" || fail "pointer at $size"
done
"$PROBE" pointer xor.cur xor 32 || fail "XOR pointer"

# A Windows folder with well-known names becomes a theme found by name.
mkdir pack
"$MAKE_FILES" cursor pack/arrow.cur 1 32 48
"$MAKE_FILES" cursor pack/ibeam.cur 2 32 48
"$MAKE_FILES" animated pack/busy.ani 3 32 48
"$XCURCONV" --theme pack themes/Generated 2>theme.err || fail "theme conversion: $(cat theme.err)"
grep -q "no cursor for role Help (Help Select)" theme.err || fail "the missing Help role is not listed"
export XCURSOR_PATH="$WORK/themes" XCURSOR_THEME=Generated
"$PROBE" theme left_ptr pack/arrow.cur 32 || fail "left_ptr"
"$PROBE" theme text pack/ibeam.cur 48 || fail "text"
"$PROBE" theme wait pack/busy.ani 32 || fail "wait"
echo "ok"
