# Helpers of the real-window benchmarks, sourced by their run.sh scripts: a
# private work folder and environment (with the .cur association already
# registered, so that tandor asks nothing), and an Xvfb of its own.

# Sets WORK, the private HOME, XDG folders and TMPDIR; removes it all and
# stops Xvfb on exit.
bench_setup() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/tandor-bench.XXXXXX")
  XVFB_PID=""
  trap 'bench_cleanup' EXIT
  export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" TMPDIR="$WORK/tmp"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME/tandor" "$XDG_DATA_HOME" "$TMPDIR"
  printf 'REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.cur]\n@="curfile"\n' >"$XDG_CONFIG_HOME/tandor/registry.reg"
}

bench_cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}

# Starts Xvfb with a screen of SIZE (WIDTHxHEIGHT) and exports DISPLAY.
bench_start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$WORK/display" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$WORK/display")"
}
