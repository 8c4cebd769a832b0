#!/usr/bin/env bash
# Closing in a real window: Cancel (Escape) keeps the window and the next
# close asks again; No closes without writing.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
"$MAKE_SAMPLE" "$WORK/sample.cur"
cp "$WORK/sample.cur" "$WORK/original.cur"
run_both "$(dirname "$0")/cancel_no.script" "$WORK/sample.cur"
cmp "$WORK/sample.cur" "$WORK/original.cur" || fail "No wrote the file"
