# shellcheck shell=bash disable=SC2034  # what is set here, the scripts read
# What the window tests share, sourced by each: counting passed and failed
# checks, the clean-up at exit, the tool check, a virtual X display of its own
# and the program started in a window on it. A set-up step that fails ends the
# test through abort, which leaves the files in WORK for a look.
#
# The script sets before sourcing: GRAFELIO (the program), WORK (a fresh
# folder, removed at exit when nothing failed) and TEST_NAME (how abort names
# the test: "the tour stops here").

XVFB_PID=""
APP_PID=""
FAILURES=0

# Ends the process $1: SIGTERM, and SIGKILL if it is still there after 2 s.
stop_process() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null
  for _ in $(seq 20); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
cleanup() {
  stop_process "$APP_PID"
  stop_process "$XVFB_PID"
  if [ "$FAILURES" -eq 0 ]; then rm -rf "$WORK"; else echo "files kept in $WORK"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
}
pass() { echo "ok: $*"; }
# A failure after which the rest of the test cannot follow.
abort() {
  fail "$*"
  echo "${TEST_NAME:-the test} stops here; $FAILURES checks failed"
  exit 1
}

# Ends the test at the first of the commands $@ that is not installed.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { fail "$tool is not installed"; exit 1; }
  done
}

# Starts Xvfb on a display of its own (XVFB_SCREEN, 1280x1024 unless set) and
# makes it DISPLAY, once it answers.
# Xvfb takes a free display number itself (no race with other servers) and
# tells which on a file descriptor.
start_xvfb() {
  : >"$WORK/display"
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024}x24" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
  done
  [ -s "$WORK/display" ] || abort "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  DISPLAY=":$(head -n1 "$WORK/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo >/dev/null 2>&1 || abort "Xvfb on $DISPLAY does not answer"
  echo "display $DISPLAY"
}

# Under AddressSanitizer, the system libraries behind a real window (D-Bus,
# the GL driver that SDL unloads at exit) leave allocations that LeakSanitizer
# cannot tell from ours; the backend's own leaks are checked by test_window on
# the dummy driver.
WINDOW_ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Starts the program in WORK, its standard output to the file $1 and standard
# error to $2, and waits for its window to appear and take the focus: APP_PID,
# WINDOW and the window's place on the X screen, WIN_X, WIN_Y, WIN_W, WIN_H.
# When there is no such window, returns 1 with the reason in WINDOW_ERROR.
start_in_window() {
  (cd "$WORK" && ASAN_OPTIONS=$WINDOW_ASAN_OPTIONS exec "$GRAFELIO" >"$1" 2>"$2") &
  APP_PID=$!
  WINDOW=$(timeout 20 xdotool search --sync --name '^Grafelio$' 2>/dev/null | head -n1)
  [ -n "$WINDOW" ] || { WINDOW_ERROR="no window named Grafelio appeared"; return 1; }
  xdotool windowfocus --sync "$WINDOW" || { WINDOW_ERROR="the window cannot take the focus"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
}

# Waits up to $1 s for the program to end; its exit code in EXIT_CODE. A
# program still running then is killed, and the wait returns 1.
wait_for_exit() {
  EXIT_CODE=""
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$APP_PID" 2>/dev/null; then
    kill -9 "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
    APP_PID=""
    return 1
  fi
  wait "$APP_PID"
  EXIT_CODE=$?
  APP_PID=""
}
