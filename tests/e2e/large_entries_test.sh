#!/usr/bin/env bash
# Large entries in a real window: a 96 x 96 32-bit entry and a 256 x 256 PNG
# entry are shown in a window grown for them, painted (the 256 px one also
# zoomed in, scrolled to its far corner and painted there), previewed as
# the live pointer, saved, and opened again; every screen, the pointer and
# the saved file equal what the headless editor shows and saves.
source "$(dirname "$0")/e2e_lib.sh"
EXPECT_GEOMETRY=1038x866
e2e_setup
"$MAKE_SAMPLE" "$WORK/large.cur" large
run_both "$(dirname "$0")/large.script" "$WORK/large.cur"
cmp "$WORK/large.cur" "$WORK/headless.cur" || fail "the saved file differs from the headless one"
run_both "$(dirname "$0")/large_reopen.script" "$WORK/large.cur"
