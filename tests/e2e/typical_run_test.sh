#!/usr/bin/env bash
# The typical run in a real window, driven by xdotool: the screen, the live
# pointer (read back with XFixes) and the file saved on Yes (Enter) equal
# what the headless editor shows and saves for the same input.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
"$MAKE_SAMPLE" "$WORK/sample.cur"
cp "$WORK/sample.cur" "$WORK/original.cur"
run_both "$(dirname "$0")/typical.script" "$WORK/sample.cur"
cmp "$WORK/sample.cur" "$WORK/headless.cur" || fail "the saved file differs from the headless one"
cmp -s "$WORK/sample.cur" "$WORK/original.cur" && fail "nothing was saved"
ls "$TMPDIR" | grep -q . && fail "the preview left files in TMPDIR: $(ls "$TMPDIR")"
[ -e TANDOR.CUR ] && fail "the preview wrote TANDOR.CUR in the current folder"
exit 0
