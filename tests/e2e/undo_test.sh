#!/usr/bin/env bash
# Undo, redo and save by keys in a real window on a new cursor: the screen
# after a fast drag, Ctrl+Z and Ctrl+Y equals the headless rendering; the
# file Ctrl+S wrote (with the window still open) equals the headless one.
# Then the other keys on a three-entry file, with an undo that moves to the
# entry it changes.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
run_new "$(dirname "$0")/undo.script" "$WORK/new.cur"
[ -f "$WORK/new.cur" ] || fail "Ctrl+S wrote no file"
cmp "$WORK/new.cur" "$WORK/headless.cur" || fail "the saved file differs from the headless one"
# The drag is unbroken: ImageMagick reads back a cursor whose painted
# pixels join (0,0) to (28,21) in 8-connected steps.
convert "$WORK/new.cur" -alpha extract -threshold 50% "txt:$WORK/alpha.txt" ||
  fail "ImageMagick cannot read the saved cursor"
painted=$(grep -c "gray(255)\|#FFFFFF" "$WORK/alpha.txt" || true)
[ "$painted" -eq 29 ] || fail "$painted opaque pixels, expected the 29 of the line"
# --new refuses an existing file and leaves it as it was.
cp "$WORK/new.cur" "$WORK/kept.cur"
status=0
timeout "$STEP_TIMEOUT" "$TANDOR" --new "$WORK/new.cur" 2>"$WORK/refused.err" &
TANDOR_PID=$!
answer_box Return Error
expect_exit 1
cmp "$WORK/new.cur" "$WORK/kept.cur" || fail "--new changed an existing file"
# The keys on the sample; undone back to the file, which stays as it was.
"$MAKE_SAMPLE" "$WORK/sample.cur"
cp "$WORK/sample.cur" "$WORK/original.cur"
run_both "$(dirname "$0")/keys.script" "$WORK/sample.cur"
cmp "$WORK/sample.cur" "$WORK/original.cur" || fail "the keys changed the file"
exit 0
