#!/usr/bin/env bash
# The clipboard as image/png between tandor and another X client (xclip):
# the current colour typed in the colour dialog by keyboard alone, a fill,
# Select All and Ctrl+C, read by xclip as our PNG; a picture offered by
# xclip pasted with Ctrl+V; and a 256 x 256 picture of noise both ways,
# whose PNG is large enough to go by INCR in either direction. Between
# them, a session of the tools on the saved file, opened again. A copy
# outlives tandor: a clipboard manager (x_probe's) gets the PNG xclip read
# when tandor ends, by INCR too; without a manager tandor ends at once.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
command -v xclip >/dev/null || fail "xclip is missing (scripts/setup.sh installs it)"

# The RGBA bytes of a PNG (or of any picture ImageMagick reads).
rgba() { convert "$1" -depth 8 rgba:- | od -An -v -tx1 | tr -d ' \n'; }
# Starts x_probe's clipboard manager saving to File; waits until it owns
# CLIPBOARD_MANAGER.
start_manager() {
  "$X_PROBE" clipboard-manager "$1" $((STEP_TIMEOUT * 1000)) >"$WORK/manager.out" 2>"$WORK/manager.err" &
  MANAGER_PID=$!
  for i in $(seq 100); do
    grep -qx ready "$WORK/manager.out" && return 0
    kill -0 "$MANAGER_PID" 2>/dev/null || break
    sleep 0.1
  done
  fail "the clipboard manager did not start: $(cat "$WORK/manager.err")"
}
# After tandor ended: the manager saved exactly File.
check_manager_saved() {
  wait "$MANAGER_PID" || fail "the clipboard manager saved nothing: $(cat "$WORK/manager.err")"
  cmp -s "$WORK/saved.png" "$1" || fail "the clipboard manager saved other bytes than $1"
}
# Hex of N pixels of one RGBA colour.
repeat() { local i out=""; for ((i = 0; i < $2; i++)); do out+=$1; done; printf '%s' "$out"; }
# Types Text in the colour dialog's field reached by Tabs Tab presses (0:
# the hex field, which has the focus; 4: alpha), then presses Key.
colour_dialog() {
  local text=$1 tabs=${2:-0} key=${3:-Return}
  xdo key c
  xdo search --sync --onlyvisible --name '^Colour$' >/dev/null || fail "no Colour dialog"
  [ "$tabs" -gt 0 ] && xdo key $(repeat "Tab " "$tabs")
  xdo key End $(repeat "BackSpace " 12)
  xdo type "$text"
  xdo key "$key"
  for i in $(seq 100); do
    xdotool search --onlyvisible --name '^Colour$' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the Colour dialog stayed"
}
choose_colour() { colour_dialog "$1"; }
# Without a window manager the keyboard goes where the pointer is.
point_in() { xdo mousemove $((CLIENT_LEFT + 200)) $((LAYOUT_TOP + 100)); }
click_cell() { xdo mousemove $((CLIENT_LEFT + 56 + $1)) $((LAYOUT_TOP + 16 + $2)) click 1; }

# Copy: a half-transparent red fill of an 8 x 8 entry of 32 bits.
start_tandor "$WORK/copy.cur" --size 8 --bits 32 --new
point_in
choose_colour "#FF000080"
xdo key f
click_cell 20 20
xdo key ctrl+a ctrl+c
timeout "$STEP_TIMEOUT" xclip -selection clipboard -t TARGETS -o >"$WORK/targets" || fail "no TARGETS"
grep -qx 'image/png' "$WORK/targets" || fail "image/png is not among the targets: $(cat "$WORK/targets")"
timeout "$STEP_TIMEOUT" xclip -selection clipboard -t image/png -o >"$WORK/copied.png" || fail "xclip read nothing"
[ "$(identify -format '%m %w %h' "$WORK/copied.png")" = "PNG 8 8" ] || fail "not an 8 x 8 PNG"
[ "$(rgba "$WORK/copied.png")" = "$(repeat ff000080 64)" ] || fail "the copied pixels differ"

# Paste: a 3 x 2 picture from xclip, floating at the top left, put down
# with Escape, saved with Ctrl+S.
convert -size 3x2 'xc:rgba(0,0,255,0.2)' -depth 8 "PNG32:$WORK/small.png"
xclip -selection clipboard -t image/png -i "$WORK/small.png"
xdo key ctrl+v Escape ctrl+s
expected=""
for ((y = 0; y < 8; y++)); do
  for ((x = 0; x < 8; x++)); do
    if ((x < 3 && y < 2)); then expected+=0000ff33; else expected+=ff000080; fi
  done
done
for i in $(seq 50); do [ -s "$WORK/copy.cur" ] && break; sleep 0.1; done
[ "$(rgba "ico:$WORK/copy.cur")" = "$expected" ] || fail "the pasted and saved pixels differ"
"$X_PROBE" close "$WIN"
expect_exit 0

# A session on the saved file: the eyedropper on a half-transparent pixel
# and the pencil with its colour, a line in a colour typed in the dialog,
# a fill; saved, opened again, and every pixel read back by Ctrl+C.
cell() { echo $((CLIENT_LEFT + 56 + 10 * $1 + 5)) $((LAYOUT_TOP + 16 + 10 * $2 + 5)); }
start_tandor "$WORK/copy.cur"
point_in
xdo key i
xdo mousemove $(cell 1 1) click 1
xdo key b
xdo mousemove $(cell 5 5) click 1
choose_colour "#00FF00FF"
xdo key l
xdo mousemove $(cell 0 7) mousedown 1 mousemove $(cell 4 7) mousemove $(cell 7 7) mouseup 1
# Alpha alone, in its field; then a dialog cancelled by Escape.
choose_colour "#808080FF"
colour_dialog 64 4
colour_dialog "#FFFFFFFF" 0 Escape
xdo key f
xdo mousemove $(cell 7 0) click 1
xdo key ctrl+s
# Copied, then closed with no clipboard manager: no wait at the end.
xdo key ctrl+a ctrl+c
timeout "$STEP_TIMEOUT" xclip -selection clipboard -t TARGETS -o >/dev/null || fail "tandor does not hold the clipboard"
closed_at=$(date +%s%N)
"$X_PROBE" close "$WIN"
expect_exit 0
ended_ms=$((($(date +%s%N) - closed_at) / 1000000))
# Not a speed check: a hand-over waits up to 3 s for a manager, and no wait
# of that length may happen without one (the bound leaves room for the
# sanitizers' work at exit).
[ "$ended_ms" -lt 2500 ] || fail "without a clipboard manager tandor took $ended_ms ms to end"
expected=""
for ((y = 0; y < 8; y++)); do
  for ((x = 0; x < 8; x++)); do
    if ((y == 7)); then
      expected+=00ff00ff
    elif (((x < 3 && y < 2) || (x == 5 && y == 5))); then
      expected+=0000ff33
    else
      expected+=80808040
    fi
  done
done
[ "$(rgba "ico:$WORK/copy.cur")" = "$expected" ] || fail "the session's saved pixels differ"
start_manager "$WORK/saved.png"
start_tandor "$WORK/copy.cur"
point_in
xdo key ctrl+a ctrl+c
timeout "$STEP_TIMEOUT" xclip -selection clipboard -t image/png -o >"$WORK/reopened.png" || fail "xclip read nothing"
[ "$(rgba "$WORK/reopened.png")" = "$expected" ] || fail "the reopened pixels differ"
xdo key ctrl+q
expect_exit 0
check_manager_saved "$WORK/reopened.png"

# 256 x 256 of noise: PNGs above 64 KiB go by INCR, both ways.
# No pixel is fully transparent: tandor keeps no colour under alpha 0.
convert -size 256x256 xc: +noise Random -alpha set -channel A -fx '(1 + 254 * rand()) / 255' -depth 8 \
  "PNG32:$WORK/noise.png"
[ "$(stat -c %s "$WORK/noise.png")" -gt 65536 ] || fail "the noise PNG is too small for INCR"
start_manager "$WORK/saved.png"
EXPECT_GEOMETRY=1038x866 start_tandor "$WORK/large.cur" --size 256 --bits 32 --new
point_in
# xclip in the foreground ends when tandor's Ctrl+C takes the clipboard:
# what is read then is tandor's copy, not xclip's offer.
xclip -quiet -selection clipboard -t image/png -i "$WORK/noise.png" &
XCLIP_PID=$!
for i in $(seq 100); do
  timeout "$STEP_TIMEOUT" xclip -selection clipboard -t TARGETS -o >/dev/null 2>&1 && break
  sleep 0.1
done
xdo key ctrl+v Escape ctrl+a ctrl+c
for i in $(seq $((STEP_TIMEOUT * 10))); do kill -0 "$XCLIP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$XCLIP_PID" 2>/dev/null && fail "tandor's Ctrl+C did not take the clipboard from xclip"
wait "$XCLIP_PID" || true
timeout "$STEP_TIMEOUT" xclip -selection clipboard -t image/png -o >"$WORK/large.png" || fail "xclip read nothing"
[ "$(rgba "$WORK/large.png")" = "$(rgba "$WORK/noise.png")" ] || fail "the large picture came back changed"
"$X_PROBE" close "$WIN"
answer_close no "$WORK/large.cur"
check_manager_saved "$WORK/large.png"
