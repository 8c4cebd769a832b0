#!/usr/bin/env bash
# An Xcursor file in a real window: a frame and an entry stepped to, a cell
# painted and saved; each screen equal to the headless rendering, the saved
# file equal to the headless one, still an Xcursor file of the same length,
# differing from the original.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
readonly STRIP_GEOMETRY=451x447  # the classic window with its tool strip, and the frame strip
"$MAKE_SAMPLE" "$WORK/wait" xcursor
cp "$WORK/wait" "$WORK/original"
EXPECT_GEOMETRY=$STRIP_GEOMETRY WINDOW_TITLE="$WORK/wait - frame 1/3" \
  run_both "$(dirname "$0")/xcursor.script" "$WORK/wait"
cmp "$WORK/wait" "$WORK/headless.cur" || fail "the saved Xcursor file differs from the headless one"
cmp -s "$WORK/wait" "$WORK/original" && fail "the painted cell was not saved"
[ "$(head -c 4 "$WORK/wait")" = Xcur ] || fail "the saved file is no longer an Xcursor file"
[ "$(stat -c %s "$WORK/wait")" = "$(stat -c %s "$WORK/original")" ] || fail "the saved file changed length"
exit 0
