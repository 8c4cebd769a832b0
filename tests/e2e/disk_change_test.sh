#!/usr/bin/env bash
# A file changed on disk while it is open in a real window: Ctrl+S asks
# before overwriting it. Escape (No) writes nothing and keeps the window and
# the edit; Enter (Yes) saves; the close then asks nothing.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
"$MAKE_SAMPLE" "$WORK/sample.cur"
start_tandor "$WORK/sample.cur"
xdo mousemove $((CLIENT_LEFT + 33)) $((LAYOUT_TOP + 187)) click 1   # palette index 5
xdo mousemove $((CLIENT_LEFT + 61)) $((LAYOUT_TOP + 21)) click 1    # paints cell (0, 0)
printf 'tail' >>"$WORK/sample.cur"
cp "$WORK/sample.cur" "$WORK/changed.cur"

xdo mousemove 200 200 key ctrl+s
answer_box Escape
cmp "$WORK/sample.cur" "$WORK/changed.cur" || fail "No wrote the file"
expect_running "$WORK/sample.cur"

xdo mousemove 200 200 key ctrl+s
answer_box Return
cmp -s "$WORK/sample.cur" "$WORK/changed.cur" && fail "Yes did not save"
[ "$(tail -c 4 "$WORK/sample.cur")" = tail ] && fail "the saved file kept the appended bytes"
convert "$WORK/sample.cur[0]" "txt:$WORK/entry.txt" || fail "ImageMagick cannot read the saved cursor"
expect_running "$WORK/sample.cur"
# Saved: closing asks nothing.
"$X_PROBE" close "$WIN"
expect_exit 0
