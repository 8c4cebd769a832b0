# Helpers of the end-to-end tests of tandor in a real window. Sourced by
# the test scripts. Each test gets its own Xvfb (the server picks a free
# display number itself, so parallel tests never collide), its own HOME,
# XDG folders and TMPDIR, and a registry that already holds the .cur
# association, so that the editor does not ask for it.
#
# Needs in the environment (set by CTest): TANDOR, HEADLESS_RUN, X_PROBE,
# SHOT_COMPARE, MAKE_SAMPLE. E2E_KEEP=1 keeps the work folder (screenshots).
set -euo pipefail

readonly CLIENT_LEFT=194   # the window's client area on a screen without a
readonly CLIENT_TOP=110    # window manager
# Scripts give places in the classic layout, below the menu bar.
readonly MENU_BAR_HEIGHT=25
readonly LAYOUT_TOP=$((CLIENT_TOP + MENU_BAR_HEIGHT))
readonly STEP_TIMEOUT=20   # seconds any one step may take
# The screen is large enough for the window of a 256-pixel entry; the
# pointer is parked in its corner, away from every window.
readonly SCREEN_SIZE=1280x1024
readonly PARK_X=1270 PARK_Y=1010
# The client area start_tandor expects (the classic window by default).
EXPECT_GEOMETRY=${EXPECT_GEOMETRY:-451x391}

XVFB_PID=""
TANDOR_PID=""
WIN=""

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

e2e_cleanup() {
  local status=$?
  if [ -n "$TANDOR_PID" ] && kill -0 "$TANDOR_PID" 2>/dev/null; then
    kill "$TANDOR_PID" 2>/dev/null || true
    wait "$TANDOR_PID" 2>/dev/null || true
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  if [ "$status" -ne 0 ] || [ "${E2E_KEEP:-0}" = 1 ]; then
    echo "work folder kept: $WORK" >&2
    if [ -s "$WORK/tandor.err" ]; then echo "--- tandor's stderr:" >&2; cat "$WORK/tandor.err" >&2; fi
  else
    rm -rf "$WORK"
  fi
  exit "$status"
}

# Creates the work folder and the private environment, starts Xvfb.
e2e_setup() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/tandor-e2e.XXXXXX")
  trap e2e_cleanup EXIT
  export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
  export TMPDIR="$WORK/tmp"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME/tandor" "$XDG_DATA_HOME" "$TMPDIR" "$WORK/expected"
  printf 'REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.cur]\n@="curfile"\n' >"$XDG_CONFIG_HOME/tandor/registry.reg"
  # FLTK's own file chooser (the user's FLTK option FNFCUsesGTK off), the
  # same on every machine, rather than a system one that may be there.
  mkdir -p "$HOME/.fltk/fltk.org"
  printf '; FLTK preferences file format 1.0\n; vendor: fltk.org\n; application: fltk\n\n[.]\n\n\n[./options]\n\nFNFCUsesGTK:0\n' \
    >"$HOME/.fltk/fltk.org/fltk.prefs"

  Xvfb -displayfd 3 -screen 0 ${SCREEN_SIZE}x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.err" &
  XVFB_PID=$!
  local i
  for i in $(seq 100); do
    [ -s "$WORK/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.err")"
    sleep 0.1
  done
  [ -s "$WORK/display" ] || fail "Xvfb did not report its display"
  export DISPLAY=":$(head -n1 "$WORK/display")"
  # The window system's own pointer, over the bare root window.
  "$X_PROBE" pointer-save "$WORK/root.ptr"
}

xdo() { timeout "$STEP_TIMEOUT" xdotool "$@"; }

# An extended regular expression matching Text exactly.
exact_name() { printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g')"; }

# Starts tandor on a file (further arguments go before it) and waits for
# its window (titled WINDOW_TITLE when set, else the file); checks where it
# lies.
start_tandor() {
  local file=$1
  "$TANDOR" "${@:2}" "$file" 2>"$WORK/tandor.err" &
  TANDOR_PID=$!
  WIN=$(xdo search --sync --onlyvisible --name "$(exact_name "${WINDOW_TITLE:-$file}")" | head -n1) ||
    fail "no window named ${WINDOW_TITLE:-$file}"
  # Matched in the shell itself, asked again for a moment: a loaded
  # machine once failed the check on a geometry that, printed, was right.
  local geometry i
  for i in $(seq 20); do
    geometry=$(xdo getwindowgeometry "$WIN")
    [[ $geometry == *"Position: $CLIENT_LEFT,$CLIENT_TOP "* && $geometry == *"Geometry: $EXPECT_GEOMETRY"* ]] && break
    sleep 0.1
  done
  [[ $geometry == *"Position: $CLIENT_LEFT,$CLIENT_TOP "* ]] || fail "window not at $CLIENT_LEFT,$CLIENT_TOP: $geometry"
  [[ $geometry == *"Geometry: $EXPECT_GEOMETRY"* ]] || fail "client area not $EXPECT_GEOMETRY: $geometry"
}

# Waits for tandor to end; its exit status must be Expected.
expect_exit() {
  local expected=$1 status=0 i
  for i in $(seq $((STEP_TIMEOUT * 10))); do
    kill -0 "$TANDOR_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$TANDOR_PID" 2>/dev/null && fail "tandor did not end"
  wait "$TANDOR_PID" || status=$?
  TANDOR_PID=""
  [ "$status" -eq "$expected" ] || fail "tandor ended with $status, expected $expected"
}

expect_running() {
  kill -0 "$TANDOR_PID" 2>/dev/null || fail "tandor ended"
  xdo search --onlyvisible --name "$(exact_name "$1")" >/dev/null || fail "the window is gone"
}

# The screen must show the headless rendering NAME (polls: the window may
# still be catching up with the input).
check_screen() {
  local name=$1 i
  xdo mousemove "$PARK_X" "$PARK_Y"
  for i in $(seq 50); do
    timeout "$STEP_TIMEOUT" import -window root -depth 8 "ppm:$WORK/shot.ppm"
    if "$SHOT_COMPARE" "$WORK/shot.ppm" "$WORK/expected/$name.ppm" "$WORK/expected/$name.rects" \
      "$CLIENT_LEFT" "$CLIENT_TOP" 2>"$WORK/compare.err"; then
      [ "${E2E_KEEP:-0}" = 1 ] && convert "$WORK/shot.ppm" "$WORK/$name.png"
      return 0
    fi
    sleep 0.2
  done
  convert "$WORK/shot.ppm" "$WORK/$name.png" || true
  cat "$WORK/compare.err" >&2
  fail "the screen does not show the headless rendering at checkpoint $name ($WORK/$name.png)"
}

# Waits for a message box (by default the Confirmation box), gives it the
# keys (blank-separated), and waits for it to go.
answer_box() {
  local key=$1 title=${2:-Confirmation} box i focus
  box=$(xdo search --sync --onlyvisible --name "^$title\$" | head -n1) || fail "no $title box"
  for i in $(seq 100); do
    focus=$(xdo getwindowfocus -f 2>/dev/null || true)
    [ "$focus" = "$box" ] && break
    sleep 0.1
  done
  [ "$focus" = "$box" ] || fail "the $title box did not take the keyboard"
  local keys
  read -ra keys <<<"$key"
  xdo key "${keys[@]}"
  for i in $(seq 100); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the $title box stayed after $key"
}

# Waits for the dialog window titled Title, gives it the keyboard (no window
# manager does here), types Text (when given), presses Keys and waits for
# the dialog to go.
answer_dialog() {
  local title=$1 keys=$2 text=${3:-} box i
  box=$(xdo search --sync --onlyvisible --name "^$title\$" | head -n1) || fail "no $title dialog"
  xdo windowfocus --sync "$box" || true
  sleep 0.3
  [ -n "$text" ] && xdo type --delay 10 "$text"
  local k
  read -ra k <<<"$keys"
  xdo key "${k[@]}"
  for i in $(seq 100); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the $title dialog stayed after $keys"
}

# burst B X Y DX DY N: one xdotool run, so that the moves arrive together.
burst() {
  local button=$1 x=$2 y=$3 dx=$4 dy=$5 n=$6 i args
  args=(mousemove $((CLIENT_LEFT + x)) $((LAYOUT_TOP + y)) mousedown "$button")
  for ((i = 0; i < n; i++)); do
    x=$((x + dx)) y=$((y + dy))
    args+=(mousemove $((CLIENT_LEFT + x)) $((LAYOUT_TOP + y)))
  done
  xdo "${args[@]}" mouseup "$button"
}

# wheel X Y N [MOD]: N turns of the wheel (buttons 5 down, 4 up), MOD held.
wheel() {
  local x=$1 y=$2 n=$3 modifier=${4:-} wheelButton=5 args
  [ "$n" -lt 0 ] && wheelButton=4 n=$((-n))
  args=(mousemove $((CLIENT_LEFT + x)) $((LAYOUT_TOP + y)))
  [ -n "$modifier" ] && args+=(keydown "$modifier")
  for ((; n > 0; n--)); do args+=(click "$wheelButton"); done
  [ -n "$modifier" ] && args+=(keyup "$modifier")
  xdo "${args[@]}"
}

# Answers the close question (yes, no or cancel) and checks the outcome.
answer_close() {
  case "$1" in
    yes) answer_box Return; expect_exit 0 ;;
    no) answer_box n; expect_exit 0 ;;
    cancel) answer_box Escape; expect_running "$2" ;;
    *) fail "bad answer $1" ;;
  esac
}

# Plays a script (see headless_run.cpp) in the real window of $WIN.
play_script() {
  local script=$1 file=$2 command a b c
  while read -r command a b c; do
    c=${c%%#*}
    c=${c%"${c##*[![:space:]]}"}
    case "$command" in
      '' | '#'*) continue ;;
      click) xdo mousemove $((CLIENT_LEFT + a)) $((LAYOUT_TOP + b)) click 1 ;;
      press) xdo mousemove $((CLIENT_LEFT + a)) $((LAYOUT_TOP + b)) mousedown "$c" ;;
      move) xdo mousemove $((CLIENT_LEFT + a)) $((LAYOUT_TOP + b)) ;;
      release) xdo mousemove $((CLIENT_LEFT + a)) $((LAYOUT_TOP + b)) mouseup "$c" ;;
      burst) burst $a $b $c ;;
      wheel) wheel $a $b $c ;;
      key) xdo key "$a" ;;
      wait) sleep "$(printf '%d.%03d' $((a / 1000)) $((a % 1000)))" ;;
      running) expect_running "$file" ;;
      close-key)
        xdo key "$a"
        expect_exit 0 ;;
      close-key-open)
        xdo key "$a"
        answer_dialog Open Escape
        expect_exit 0 ;;
      check) check_screen "$a" ;;
      pointer) "$X_PROBE" pointer-wait "$WORK/expected/$a.ptr" $((STEP_TIMEOUT * 1000)) ||
        fail "the live pointer is not the preview $a" ;;
      pointer-default) "$X_PROBE" pointer-wait "$WORK/root.ptr" $((STEP_TIMEOUT * 1000)) ||
        fail "the window system's pointer is not back" ;;
      close)
        "$X_PROBE" close "$WIN"
        expect_exit 0 ;;
      close-ask)
        "$X_PROBE" close "$WIN"
        answer_close "$a" "$file" ;;
      close-key-ask)
        xdo key "$a"
        answer_close "$b" "$file" ;;
      *) fail "unknown script command $command" ;;
    esac
  done <"$script"
}

# Runs Script headless on a copy of File (writing the expected pictures),
# then in the real window on File itself.
run_both() {
  local script=$1 file=$2
  cp "$file" "$WORK/headless.cur"
  (cd "$WORK" && "$HEADLESS_RUN" "$WORK/headless.cur" "$script" "$WORK/expected") ||
    fail "the headless run of $script failed"
  start_tandor "$file"
  play_script "$script" "$file"
}

# The same for a new cursor: Script headless on tandor --new of a fresh
# name, then in the real window on tandor --new File.
run_new() {
  local script=$1 file=$2
  rm -f "$WORK/headless.cur"
  (cd "$WORK" && "$HEADLESS_RUN" "$WORK/headless.cur" "$script" "$WORK/expected" --new) ||
    fail "the headless run of $script failed"
  start_tandor "$file" --new
  play_script "$script" "$file"
}
