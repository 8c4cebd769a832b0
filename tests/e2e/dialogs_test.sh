#!/usr/bin/env bash
# The message boxes in a real window before the main window shows: the
# association question (Yes | No: Escape answers No, Enter Yes, Enter on
# the focused No answers No) and the
# error box of a failed start-up (Enter closes it; the program ends with 1).
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
"$MAKE_SAMPLE" "$WORK/sample.cur"
registry="$XDG_CONFIG_HOME/tandor/registry.reg"

rm "$registry"
"$TANDOR" "$WORK/sample.cur" 2>"$WORK/tandor.err" &
TANDOR_PID=$!
answer_box Escape
WIN=$(xdo search --sync --onlyvisible --name "$(exact_name "$WORK/sample.cur")" | head -n1)
grep -qs 'curfile' "$registry" && fail "Escape (No) wrote the association"
"$X_PROBE" close "$WIN"
expect_exit 0

# Enter answers the button that has the focus: Tab moves it to No.
"$TANDOR" "$WORK/sample.cur" 2>"$WORK/tandor.err" &
TANDOR_PID=$!
answer_box "Tab Return"
WIN=$(xdo search --sync --onlyvisible --name "$(exact_name "$WORK/sample.cur")" | head -n1)
grep -qs 'curfile' "$registry" && fail "Tab, Enter (No) wrote the association"
"$X_PROBE" close "$WIN"
expect_exit 0

"$TANDOR" "$WORK/sample.cur" 2>"$WORK/tandor.err" &
TANDOR_PID=$!
answer_box Return
WIN=$(xdo search --sync --onlyvisible --name "$(exact_name "$WORK/sample.cur")" | head -n1)
grep -q '^@="curfile"' "$registry" || fail "Enter (Yes) did not write the association"
"$X_PROBE" close "$WIN"
expect_exit 0

"$TANDOR" "$WORK/missing.cur" 2>"$WORK/tandor.err" &
TANDOR_PID=$!
answer_box Return Error
expect_exit 1

# An error box opened during a press (the preview cannot be written): the
# box takes the release; afterwards the window works on and closes.
TMPDIR="$WORK/no-such-folder" "$TANDOR" "$WORK/sample.cur" 2>"$WORK/tandor.err" &
TANDOR_PID=$!
WIN=$(xdo search --sync --onlyvisible --name "$(exact_name "$WORK/sample.cur")" | head -n1)
xdo mousemove $((CLIENT_LEFT + 20)) $((LAYOUT_TOP + 30)) mousedown 1
answer_box Return Error
xdo mouseup 1
"$X_PROBE" pointer-wait "$WORK/root.ptr" 10000 || fail "a pointer image stayed after the failed preview"
expect_running "$WORK/sample.cur"
"$X_PROBE" close "$WIN"
expect_exit 0
