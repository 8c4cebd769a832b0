#!/usr/bin/env bash
# tandor in a real window: the view after start-up, zoom, grid and
# navigation clicked with xdotool match the headless rendering pixel for
# pixel; Escape keeps the window; a close request closes it.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
"$MAKE_SAMPLE" "$WORK/sample.cur"
cp "$WORK/sample.cur" "$WORK/original.cur"
run_both "$(dirname "$0")/view.script" "$WORK/sample.cur"
cmp "$WORK/sample.cur" "$WORK/original.cur" || fail "viewing changed the file"
