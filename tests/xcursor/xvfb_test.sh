#!/usr/bin/env bash
# xcurconv's outputs as X sees them, under a private Xvfb (-noreset):
# a converted cursor set as the real pointer of a window reads back through
# XFixes with the source's pixels and hotspot, at several sizes; a converted
# Windows folder, found through XCURSOR_PATH and XCURSOR_THEME, gives
# left_ptr, text and wait by name; a folder installed with --install is
# found with no XCURSOR_PATH (libXcursor 1.2.1 searches ~/.icons), and xterm
# shows its text cursor when the theme is named as the advice says, by
# XCURSOR_THEME or by the Xcursor.theme resource (xrdb); a theme built from
# SVG sources and a clickgen build file gives xterm the text cursor that
# rsvg-convert and xcursorgen make of the same SVG.
# Needs in the environment (set by CTest): XCURCONV, PROBE, MAKE_FILES,
# MAKE_SVG_THEME; and xterm, xrdb, xdotool, rsvg-convert and xcursorgen.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/xcurconv-xvfb.XXXXXX")
XVFB_PID=""
XTERM_PID=""
cleanup() {
  local status=$?
  if [ -n "$XTERM_PID" ]; then
    kill "$XTERM_PID" 2>/dev/null || true
    wait "$XTERM_PID" 2>/dev/null || true
  fi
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

# --install, with a home of its own and nothing that names a theme folder.
export HOME="$WORK/home"
mkdir "$HOME"
unset XCURSOR_PATH XCURSOR_THEME XDG_DATA_HOME
"$XCURCONV" --theme pack Installed --install >install.out 2>install.err || fail "--install: $(cat install.err)"
grep -q '"Xcursor.theme: Installed" in ~/.Xresources' install.out || fail "the advice names no Xcursor.theme"
[ "$(readlink "$HOME/.local/share/icons/Installed")" = "$HOME/.icons/Installed" ] || fail "no link in the data folder"
XCURSOR_THEME=Installed "$PROBE" theme text pack/ibeam.cur 48 || fail "the installed theme is not found"

# xterm's pointer over its text is the theme's text cursor, that of the
# file $2 (pack/ibeam.cur unless given).
xterm_shows_text() {
  xterm -geometry 40x10+0+0 -e sleep 600 2>>xterm.err &
  XTERM_PID=$!
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$XTERM_PID" | head -n1) || fail "no xterm window"
  xdotool mousemove --window "$window" 60 60
  "$PROBE" shown "${2:-pack/ibeam.cur}" 32 || fail "xterm does not show the theme's text cursor ($1)"
  kill "$XTERM_PID"
  wait "$XTERM_PID" 2>/dev/null || true
  XTERM_PID=""
}
export XCURSOR_SIZE=32
XCURSOR_THEME=Installed xterm_shows_text XCURSOR_THEME
echo "Xcursor.theme: Installed" | xrdb -merge
xterm_shows_text "Xcursor.theme"

# A theme built from SVG sources, its placeholder colours replaced; the
# reference is made by rsvg-convert and xcursorgen from the same SVG with
# the colours replaced in its text, the hotspot (128,128 on the 256 canvas
# of the build file's fallback table) scaled to 32 pixels.
"$MAKE_SVG_THEME" sources
"$XCURCONV" --build sources/x.build.toml -d sources/svg --colors 00FF00=FFFFFF,0000FF=000000 -n FromSvg \
  -o themes 2>build.err || fail "--build: $(cat build.err)"
sed -e 's/#00FF00/#FFFFFF/Ig' -e 's/#0000FF/#000000/Ig' sources/svg/xterm.svg >xterm-ref.svg
rsvg-convert -w 32 -h 32 xterm-ref.svg -o xterm-ref.png
echo "32 16 16 xterm-ref.png" >xterm-ref.cfg
xcursorgen xterm-ref.cfg xterm-ref
export XCURSOR_PATH="$WORK/themes"
XCURSOR_THEME=FromSvg xterm_shows_text "a theme from SVG sources" xterm-ref
echo "ok"
