#!/usr/bin/env bash
# Every manual page renders without a warning, and names every option that
# its program's --help prints.
source "$(dirname "$0")/install_lib.sh"
install_setup
export HOME="$WORK" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_STATE_HOME="$WORK/state"

for page in "$BUILD_DIR"/man/*.1; do
  name=$(basename "$page" .1)
  groff -man -Tutf8 -ww -z "$page" 2>"$WORK/warnings" || fail "groff failed on $name.1"
  [ ! -s "$WORK/warnings" ] || fail "$name.1: $(cat "$WORK/warnings")"
  MANWIDTH=80 man -l "$page" 2>"$WORK/man.err" | col -b >"$WORK/$name.txt" || fail "man -l failed on $name.1"
  [ ! -s "$WORK/man.err" ] || fail "$name.1: $(cat "$WORK/man.err")"
  grep -q "^NAME" "$WORK/$name.txt" || fail "$name.1 renders without a NAME section"
done

for program in $PROGRAMS; do
  [ -f "$WORK/$program.txt" ] || fail "no manual page for $program"
  status=0
  timeout 20 env -u DISPLAY "$(program_file "$program")" --help >"$WORK/help" 2>/dev/null || status=$?
  [ "$status" -eq 0 ] || fail "$program --help ends with $status"
  # Options are words that begin with - or -- after a space, a bracket or a
  # comma, or at the start of a line.
  options=$(grep -oE '(^|[][ ,|])--?[A-Za-z][A-Za-z0-9-]*' "$WORK/help" | sed -E 's/^[][ ,|]//' | sort -u)
  [ -n "$options" ] || fail "$program --help names no option"
  for option in $options; do
    grep -qe "$option" "$WORK/$program.txt" || fail "$program.1 does not mention $option"
  done
done
