#!/usr/bin/env bash
# Without a display tandor says so in one line on stderr and ends with 1;
# an unreachable display likewise.
set -euo pipefail
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tandor-e2e.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$MAKE_SAMPLE" "$WORK/sample.cur"
export HOME="$WORK" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
for display in "" ":4097"; do
  status=0
  if [ -z "$display" ]; then
    timeout 20 env -u DISPLAY "$TANDOR" "$WORK/sample.cur" 2>"$WORK/err" || status=$?
  else
    timeout 20 env DISPLAY="$display" "$TANDOR" "$WORK/sample.cur" 2>"$WORK/err" || status=$?
  fi
  [ "$status" -eq 1 ] || { echo "FAIL: DISPLAY='$display': exit $status, expected 1" >&2; cat "$WORK/err" >&2; exit 1; }
  lines=$(wc -l <"$WORK/err")
  [ "$lines" -eq 1 ] || { echo "FAIL: DISPLAY='$display': $lines lines on stderr" >&2; cat "$WORK/err" >&2; exit 1; }
  grep -qi "display" "$WORK/err" || { echo "FAIL: the message does not name the display" >&2; exit 1; }
done
[ ! -e "$WORK/config/tandor" ] || { echo "FAIL: registry touched without a display" >&2; exit 1; }
