#!/usr/bin/env bash
# One start-up: runs PROGRAM CAPTION_ARG [MORE_ARGS] and returns once its
# window named CAPTION_ARG is viewable; then ends the program. Used by the
# run.sh scripts.
set -euo pipefail
program=$1 arg=$2
"$program" "$arg" "${@:3}" 2>/dev/null &
pid=$!
"$X_PROBE" window-wait "$arg" 20000
kill "$pid"
wait "$pid" 2>/dev/null || true
