#!/usr/bin/env bash
# An animated cursor in a real window: frames stepped with ".", one painted
# and saved, played and stopped, a frame picked from the strip, the live
# pointer cycling the frames; each screen equal to the headless rendering,
# the saved file equal to the headless one and, reopened, shown the same.
# Playing is checked on the screen: the actual-size picture shows the
# three frames in turn. The largest animation the reader accepts opens and
# closes like any other.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
readonly STRIP_GEOMETRY=451x447  # the classic window with its tool strip, and the frame strip
"$MAKE_SAMPLE" "$WORK/sample.ani" animation
cp "$WORK/sample.ani" "$WORK/original.ani"
EXPECT_GEOMETRY=$STRIP_GEOMETRY WINDOW_TITLE="$WORK/sample.ani - frame 1/3" \
  run_both "$(dirname "$0")/animation.script" "$WORK/sample.ani"
cmp "$WORK/sample.ani" "$WORK/headless.cur" || fail "the saved animation differs from the headless one"
cmp -s "$WORK/sample.ani" "$WORK/original.ani" && fail "the painted frame was not saved"

# Reopened: the same screens as the headless editor shows of the saved file.
EXPECT_GEOMETRY=$STRIP_GEOMETRY WINDOW_TITLE="$WORK/sample.ani - frame 1/3" \
  run_both "$(dirname "$0")/animation_reopen.script" "$WORK/sample.ani"
# Space plays: the actual-size picture (client 8,41) shows each frame's
# block in turn; sampled every 70 ms (and however long a screenshot takes
# on a loaded machine) until the three were seen, for at most 100 samples.
xdo mousemove $((CLIENT_LEFT + 200)) $((LAYOUT_TOP + 200)) key space
declare -A seen=()
for i in $(seq 100); do
  timeout "$STEP_TIMEOUT" import -window root -crop 32x32+$((CLIENT_LEFT + 8))+$((LAYOUT_TOP + 16)) \
    -depth 8 "ppm:$WORK/play.ppm"
  seen[$(md5sum <"$WORK/play.ppm" | cut -c1-32)]=1
  [ "${#seen[@]}" -ge 3 ] && break
  sleep 0.07
done
[ "${#seen[@]}" -ge 3 ] || fail "playing showed ${#seen[@]} pictures, expected the 3 frames"
xdo key space
"$X_PROBE" close "$WIN"
expect_exit 0

# The largest animation the reader accepts: its steps line would be 1.5 MB
# of text, more than one X request carries (BadLength ended the program).
"$MAKE_SAMPLE" "$WORK/largest.ani" largest
EXPECT_GEOMETRY=$STRIP_GEOMETRY WINDOW_TITLE="$WORK/largest.ani - frame 1/65536" \
  run_both "$(dirname "$0")/animation_largest.script" "$WORK/largest.ani"
exit 0
