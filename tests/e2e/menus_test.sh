#!/usr/bin/env bash
# The menus' dialogs in a real window, by keyboard alone: started without a
# file, the Open dialog takes a typed path and Enter; Escape cancels it (the
# program ends with 0); Ctrl+O opens it again and Escape keeps the window;
# Ctrl+N's form takes Enter for its proposed size and bits; Save As of the
# new cursor to a name ending .ani shows it as a one-frame animation; Ctrl+N
# with 3 typed in the Frames field makes an untitled animation of three
# frames; Ctrl+Q ends.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
"$MAKE_SAMPLE" "$WORK/sample.cur"

# Without a file: cancelled, the program ends with 0 and shows no window.
"$TANDOR" 2>"$WORK/tandor.err" &
TANDOR_PID=$!
answer_dialog Open Escape
expect_exit 0

# Without a file: the name typed (the chooser starts in the current
# folder), Enter.
cd "$WORK"
"$TANDOR" 2>"$WORK/tandor.err" &
TANDOR_PID=$!
answer_dialog Open Return sample.cur
WIN=$(xdo search --sync --onlyvisible --name "$(exact_name "$WORK/sample.cur")" | head -n1) ||
  fail "no window on the file chosen"
geometry=$(xdo getwindowgeometry "$WIN")
[[ $geometry == *"Geometry: $EXPECT_GEOMETRY"* ]] || fail "client area not $EXPECT_GEOMETRY: $geometry"

# Ctrl+O, Escape: the window stays on its file.
xdo mousemove $((CLIENT_LEFT + 200)) $((LAYOUT_TOP + 200))
xdo key ctrl+o
answer_dialog Open Escape
expect_running "$WORK/sample.cur"

# Ctrl+N, Enter: a new untitled 32 x 32 cursor.
xdo mousemove $((CLIENT_LEFT + 200)) $((LAYOUT_TOP + 200))
xdo key ctrl+n
answer_dialog New Return
expect_running Untitled

# Ctrl+Shift+S, a name ending .ani: the cursor is written as an animation
# of one frame, which the window then shows.
xdo mousemove $((CLIENT_LEFT + 200)) $((LAYOUT_TOP + 200))
xdo key ctrl+shift+s
answer_dialog "Save As" Return still.ani
xdo search --sync --onlyvisible --name "$(exact_name "$WORK/still.ani - frame 1/1")" >/dev/null ||
  fail "no window on the animation saved"
[ "$(head -c 4 "$WORK/still.ani")" = RIFF ] || fail "still.ani is no RIFF file"

# Ctrl+N, the Frames field (the third) set to 3: an untitled animation.
xdo mousemove $((CLIENT_LEFT + 200)) $((LAYOUT_TOP + 200))
xdo key ctrl+n
answer_dialog New "Tab Tab End BackSpace 3 Return"
xdo search --sync --onlyvisible --name "$(exact_name "Untitled - frame 1/3")" >/dev/null ||
  fail "no window on a new animation of three frames"

# Ctrl+Q: unchanged, it ends without a question.
xdo mousemove $((CLIENT_LEFT + 200)) $((LAYOUT_TOP + 200))
xdo key ctrl+q
expect_exit 0
