#!/bin/bash
# grafelio in a real window on a virtual X display (Xvfb, no window manager):
# real key presses and a click through xdotool, screenshots of the display
# compared with what the headless backend shows after the same input, an F12
# capture, how often the program wakes and how much processor it uses while
# it waits at six prompts, and the ways the program ends (close button,
# SIGTERM, SIGINT, no display at all).
#   bash tests/window/window_test.sh path/to/grafelio
set -u

GRAFELIO=$(realpath "${1:?usage: window_test.sh path/to/grafelio}")
SEND_CLOSE=$(dirname "$GRAFELIO")/grafelio_send_close
WORK=$(mktemp -d "${TMPDIR:-/tmp}/grafelio-window.XXXXXX")
TEST_NAME="the window test"
# Idle at a prompt the program sleeps until input or a timed change of the
# screen: about one wake-up a second is expected, five are allowed.
IDLE_LIMIT_PERCENT=0.5
IDLE_SECONDS=5
IDLE_WAKE_LIMIT=$((5 * IDLE_SECONDS))
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb.sh" || exit 1
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture.sh" || exit 1

require_tools Xvfb xdotool xdpyinfo import convert compare identify
start_xvfb

# --- what the headless backend shows after the same input -----------------
# Each shot is taken when the program next waits for input, as the window
# test below waits until the window shows the same.
cat >"$WORK/flow.txt" <<'EOF'
shot title
key Enter
shot entry
type sin(x)
shot typed
key Enter
shot question
type n
shot graph
click 460 4
shot derivative
key Esc
shot menu
key F3
shot coordinates
key Enter
key F2
key Up
key Up
key Left
key Left
key Enter
key Right
key Right
key Down
key Down
key Enter
shot yesno
key F3
shot zoom
key F1
shot zoomed
key F4
shot entry2
type sin(x)+b
key Enter
shot question2
type n
shot report
EOF
(cd "$WORK" && "$GRAFELIO" script flow.txt --shots ref >/dev/null 2>&1)
for shot in title entry typed question graph derivative menu coordinates yesno zoom zoomed entry2 question2 \
  report; do
  [ -f "$WORK/ref/$shot.png" ] || { echo "FAIL: the headless run gave no $shot shot"; exit 1; }
done
# The error report blinks the B of SIN(X)+B (column 8, row 2: pixels 56..63,
# 16..31 of the 640x400 text screen, on black); shots show the lit phase.
convert "$WORK/ref/report.png" -fill black -draw "rectangle 56,16 63,31" "$WORK/ref/report-unlit.png"

start_program() {
  start_in_window "$WORK/stdout-$1.txt" "$WORK/stderr-$1.txt" || { fail "$1: $WINDOW_ERROR"; return 1; }
  picture_place
}

# The window's picture sampled back to the size of a screen (640x480 or
# 640x400: each screen pixel read at its middle) in $WORK/seen.png, and the
# number of pixels in which it differs from the PNG $1 in DIFF.
compare_window() {
  local size
  size=$(identify -format '%wx%h' "$1")
  import -window root "$WORK/root.png" 2>/dev/null || { DIFF=unknown; return 1; }
  sample_picture "$WORK/root.png" "$size" "$WORK/seen.png"
  DIFF=$(compare -metric AE "$WORK/seen.png" "$1" null: 2>&1)
  DIFF=$(printf '%.0f' "${DIFF%% *}" 2>/dev/null) || DIFF=unknown
}

# Waits up to 15 s for the window to show the headless shot $1, allowing $2
# pixels of difference: the window draws the text cursor (8x2 pixels), which
# shots leave out.
wait_for_screen() {
  local ref="$WORK/ref/$1.png" tolerance=$2
  for _ in $(seq 50); do
    compare_window "$ref"
    if [ "$DIFF" != unknown ] && [ "$DIFF" -le "$tolerance" ]; then
      pass "the window shows the $1 screen"
      return 0
    fi
    sleep 0.3
  done
  cp "$WORK/seen.png" "$WORK/$1-ACTUAL.png"
  fail "the window does not show the $1 screen ($DIFF pixels differ; see $1-ACTUAL.png)"
  return 1
}

# The voluntary context switches of all the program's threads (each one a
# wake-up from a sleep) and its processor ticks, in SWITCHES and TICKS.
read_usage() {
  SWITCHES=$(cat /proc/"$APP_PID"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }')
  TICKS=$(awk '{print $14 + $15}' "/proc/$APP_PID/stat")
}

# Prints how often the program woke and how much processor it used while it
# waited at the prompt $1 for IDLE_SECONDS, and fails above the limits: a
# check that idle means asleep, with a wide margin, not a measure of speed.
check_idle() {
  local hz switches ticks percent
  hz=$(getconf CLK_TCK)
  read_usage
  switches=$SWITCHES ticks=$TICKS
  sleep "$IDLE_SECONDS"
  read_usage
  switches=$((SWITCHES - switches)) ticks=$((TICKS - ticks))
  percent=$(awk -v t="$ticks" -v hz="$hz" -v s="$IDLE_SECONDS" 'BEGIN { printf "%.2f", t * 100 / (hz * s) }')
  echo "idle at $1: $switches wake-ups in ${IDLE_SECONDS} s, $percent% of one core ($ticks ticks of 1/$hz s)"
  if [ "$switches" -gt "$IDLE_WAKE_LIMIT" ]; then
    fail "idle at $1 the program woke $switches times in ${IDLE_SECONDS} s (at most $IDLE_WAKE_LIMIT)"
  fi
  if awk -v p="$percent" -v limit="$IDLE_LIMIT_PERCENT" 'BEGIN { exit !(p >= limit) }'; then
    fail "idle at $1 the program uses $percent% of one core (less than $IDLE_LIMIT_PERCENT% allowed)"
  fi
}

# --- the program in the window, driven as a user would ------------------------
if start_program flow; then
  if [ "$WIN_W" -eq 1280 ] && [ "$WIN_H" -eq 960 ]; then
    pass "the window opens at twice 640x480, the largest whole scale of the 1280x1024 display"
  else
    fail "the window is ${WIN_W}x${WIN_H}, not 1280x960"
  fi
  wait_for_screen title 0
  check_idle "the title"
  xdotool key Return
  wait_for_screen entry 16
  check_idle "the function entry"
  xdotool type --delay 60 'sin(x)'
  wait_for_screen typed 16
  xdotool key Return
  wait_for_screen question 16
  xdotool mousemove --window "$WINDOW" 100 100
  xdotool type n
  wait_for_screen graph 0
  # The menu put the pointer at the screen centre (320, 240), away from where
  # the user left it: the system pointer follows, to the middle of that
  # pixel's square.
  eval "$(xdotool getmouselocation --shell)"
  want_x=$((PIC_X + (320 * 2 + 1) * PIC_W / 1280)) want_y=$((PIC_Y + (240 * 2 + 1) * PIC_H / 960))
  if [ "$X" = "$want_x" ] && [ "$Y" = "$want_y" ]; then
    pass "the system pointer is where the program put it"
  else
    fail "the pointer is at $X,$Y, not at $want_x,$want_y"
  fi
  check_idle "the main menu"

  # A click on "F6 Derivata" (screen pixel 460, 4), at the middle of that
  # pixel's square in the window.
  xdotool mousemove --window "$WINDOW" $(((460 * 2 + 1) * PIC_W / 1280 + PIC_X - WIN_X)) \
    $(((4 * 2 + 1) * PIC_H / 960 + PIC_Y - WIN_Y)) click 1
  wait_for_screen derivative 0

  # F12 saves the screen as shown; the program, waiting for any key to leave
  # the derivative, never sees it.
  xdotool key F12
  capture=""
  for _ in $(seq 50); do
    capture=$(cd "$WORK" && ls grafelio-*.png 2>/dev/null | head -n1)
    [ -n "$capture" ] && break
    sleep 0.1
  done
  if [[ "$capture" =~ ^grafelio-[0-9]{8}-[0-9]{6}\.png$ ]]; then
    pass "F12 saved $capture"
    diff=$(compare -metric AE "$WORK/$capture" "$WORK/ref/derivative.png" null: 2>&1)
    if [ "$(identify -format '%wx%h' "$WORK/$capture")" = 640x480 ] && [ "${diff%% *}" = 0 ]; then
      pass "the capture is the 640x480 screen the headless backend renders"
    else
      fail "the capture differs from the headless screen ($diff pixels)"
    fi
    title=""
    for _ in $(seq 20); do
      title=$(xdotool getwindowname "$WINDOW")
      [ "$title" = "Grafelio — saved $capture" ] && break
      sleep 0.1
    done
    if [ "$title" = "Grafelio — saved $capture" ]; then
      pass "the title says the capture was saved"
    else
      fail "the title after F12 is '$title'"
    fi
    title=""
    for _ in $(seq 80); do
      title=$(xdotool getwindowname "$WINDOW")
      [ "$title" = Grafelio ] && break
      sleep 0.1
    done
    [ "$title" = Grafelio ] && pass "the title is back to Grafelio" || fail "the title stays '$title'"
  else
    fail "F12 saved no grafelio-YYYYMMDD-HHMMSS.png (found '$capture')"
  fi
  wait_for_screen derivative 0
  xdotool key Escape
  wait_for_screen menu 0

  # The coordinate readout, then a zoom of the rectangle marked from two
  # cross-hair steps up and left of the centre to two down and right of it.
  xdotool key F3
  wait_for_screen coordinates 0
  check_idle "the coordinate readout"
  xdotool key Return
  wait_for_screen menu 0
  xdotool key F2 Up Up Left Left Return Right Right Down Down Return
  wait_for_screen yesno 0
  check_idle "the zoom's yes/no bar"
  xdotool key F3
  wait_for_screen zoom 0
  check_idle "the zoom menu"
  xdotool key F1
  wait_for_screen zoomed 0

  # A new function that cannot be read: the report on the text screen, its
  # wrong character blinking (both phases are seen).
  xdotool key F4
  wait_for_screen entry2 16
  xdotool type --delay 60 'sin(x)+b'
  xdotool key Return
  wait_for_screen question2 16
  xdotool type n
  wait_for_screen report 16
  wait_for_screen report-unlit 16
  wait_for_screen report 16

  # The close button: the window manager's close request.
  if [ -x "$SEND_CLOSE" ]; then
    "$SEND_CLOSE" "$WINDOW"
    if wait_for_exit 10 && [ "$EXIT_CODE" = 0 ]; then
      pass "closing the window ends the program with exit code 0"
    else
      fail "closing the window: exit code '${EXIT_CODE}'"
    fi
  else
    fail "$SEND_CLOSE is missing (build the grafelio_send_close target)"
  fi
fi
stop_process "$APP_PID"
APP_PID=""

# --- SIGTERM and SIGINT end the program as the close button does --------------
for signal in TERM INT; do
  if start_program "sig$signal"; then
    wait_for_screen title 0
    kill -s "$signal" "$APP_PID"
    if wait_for_exit 10 && [ "$EXIT_CODE" = 0 ]; then
      pass "SIG$signal ends the program with exit code 0"
    else
      fail "SIG$signal: exit code '${EXIT_CODE}'"
    fi
  fi
done

# --- no display: the start-up failure, also on standard error -------------------
(cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS="$WINDOW_ASAN_OPTIONS" \
  timeout 20 "$GRAFELIO" \
  >"$WORK/stdout-nodisplay.txt" 2>"$WORK/stderr-nodisplay.txt")
code=$?
if [ "$code" = 1 ] && grep -q '^Graphics init error: No available video device$' "$WORK/stderr-nodisplay.txt"; then
  pass "without a display grafelio ends with exit code 1 and says why on standard error"
else
  fail "without a display: exit code $code, standard error: $(cat "$WORK/stderr-nodisplay.txt")"
fi

if [ "$FAILURES" -eq 0 ]; then
  echo "all window checks passed"
  exit 0
fi
echo "$FAILURES window checks failed"
exit 1
