#!/usr/bin/env bash
# tandor's arguments answered without a display: --help and --version on
# standard output with status 0, wrong arguments in one line on standard
# error (and a pointer to --help) with status 2; nothing is created.
set -euo pipefail
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tandor-e2e.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export HOME="$WORK" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
cd "$WORK"

out=$(env -u DISPLAY "$TANDOR" --help) || fail "--help ended with $?"
echo "$out" | grep -q -- "--new FILE" || fail "--help does not name --new"
echo "$out" | grep -q "Ctrl+Z undo" || fail "--help does not name the keys"
out=$(env -u DISPLAY "$TANDOR" --version) || fail "--version ended with $?"
echo "$out" | grep -Eq '^tandor [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version printed: $out"

for args in "--bogus" "--new" "--new a.cur --size 0" "--new a.cur --size 257" "--new a.cur --bits 24" \
  "a.cur --size 16" "--new a.cur b.cur"; do
  status=0
  # shellcheck disable=SC2086  # the words are the arguments
  env -u DISPLAY "$TANDOR" $args >"$WORK/out" 2>"$WORK/err" || status=$?
  [ "$status" -eq 2 ] || fail "'$args' ended with $status, expected 2"
  [ ! -s "$WORK/out" ] || fail "'$args' printed on standard output"
  [ "$(wc -l <"$WORK/err")" -eq 2 ] || fail "'$args': not one line and the pointer to --help: $(cat "$WORK/err")"
  grep -q "^tandor: " "$WORK/err" || fail "'$args': $(cat "$WORK/err")"
done
# An argument with control characters shows them escaped: the line stays
# one line and sends nothing to the terminal.
status=0
env -u DISPLAY "$TANDOR" $'--x\n\e]0;title\a' >"$WORK/out" 2>"$WORK/err" || status=$?
[ "$status" -eq 2 ] || fail "an option with control characters ended with $status"
[ "$(head -n 1 "$WORK/err")" = 'tandor: unknown option --x\n\x1b]0;title\x07 (see --help)' ] ||
  fail "control characters not escaped: $(cat -v "$WORK/err")"
[ -z "$(ls "$WORK" | grep -v -e '^out$' -e '^err$')" ] || fail "files were created: $(ls "$WORK")"
exit 0
