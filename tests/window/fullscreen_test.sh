#!/bin/bash
# Alt+Enter in a real window on a virtual X display of 1920x1080, once with
# no window manager and once under openbox (as on a desktop): after each
# change of mode, full screen and back, the X screen shows the whole headless
# shot, letterboxed at the largest fit in the window with black around it,
# and a click on a button of the menu bar still chooses it.
#   bash tests/window/fullscreen_test.sh path/to/grafelio
set -u

GRAFELIO=$(realpath "${1:?usage: fullscreen_test.sh path/to/grafelio}")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/grafelio-fullscreen.XXXXXX")
TEST_NAME="the full-screen test"
XVFB_SCREEN=1920x1080
SCREEN_W=1920 SCREEN_H=1080
SCREEN_TIMEOUT_S=15
EXIT_TIMEOUT_S=10
WM_PID=""
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb.sh" || exit 1
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture.sh" || exit 1
trap 'stop_process "$WM_PID"; cleanup' EXIT

require_tools Xvfb openbox xdotool xdpyinfo xwininfo import convert compare
cat >"$WORK/flow.txt" <<'SCRIPT'
shot title
key Enter
shot entry
type sin(x)
key Enter
shot question
type n
shot graph
click 460 4
shot derivative
key Esc
shot menu
SCRIPT
(cd "$WORK" && "$GRAFELIO" script flow.txt --shots ref >/dev/null 2>&1)
for shot in title entry question graph derivative menu; do
  [ -f "$WORK/ref/$shot.png" ] || abort "the headless run gave no $shot shot"
done
start_xvfb

# Waits until the X screen shows the shot $1 ($2 says where in the test).
wait_shot() {
  local deadline=$(($(date +%s) + SCREEN_TIMEOUT_S))
  until shows_shot "$1"; do
    kill -0 "$APP_PID" 2>/dev/null || abort "$2: the program ended before showing $1"
    if [ "$(date +%s)" -ge "$deadline" ]; then
      convert "$WORK/xscreen.miff" "$WORK/${MODE// /-}-$1-XSCREEN.png"
      abort "$2: the X screen does not show $1 after ${SCREEN_TIMEOUT_S} s ($SEEN; see ${MODE// /-}-$1-XSCREEN.png)"
    fi
    sleep 0.1
  done
  pass "$2: the X screen shows the whole $1 shot at ${PIC_W}x${PIC_H}+${PIC_X}+${PIC_Y}"
}

# A left press at the middle of screen pixel ($1, $2) of the picture.
click_screen() {
  xdotool mousemove --sync $((PIC_X + (2 * $1 + 1) * PIC_W / 1280)) \
    $((PIC_Y + (2 * $2 + 1) * PIC_H / 960)) click 1
}

run_mode() {
  MODE=$1
  if [ "$MODE" = openbox ]; then
    openbox >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    for _ in $(seq 50); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
  fi
  start_in_window "$WORK/stdout-$MODE.txt" "$WORK/stderr-$MODE.txt" || abort "$MODE: $WINDOW_ERROR"
  [ "$MODE" = openbox ] && xdotool windowactivate --sync "$WINDOW" 2>/dev/null
  wait_shot title "$MODE"
  xdotool key Return
  wait_shot entry "$MODE"
  xdotool type --delay 50 'sin(x)'
  xdotool key Return
  wait_shot question "$MODE"
  xdotool type n
  wait_shot graph "$MODE"
  local windowed="${WIN_W}x${WIN_H}" round
  for round in "full screen" "back in the window"; do
    xdotool key alt+Return
    sleep 0.5
    wait_shot menu "$MODE, $round"
    if [ "$round" = "full screen" ]; then
      [ "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" = "${SCREEN_W}x${SCREEN_H}+0+0" ] ||
        fail "$MODE, $round: the window is ${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}, not the whole display"
    else
      [ "${WIN_W}x${WIN_H}" = "$windowed" ] ||
        fail "$MODE, $round: the window is ${WIN_W}x${WIN_H}, not $windowed as before"
    fi
    click_screen 460 4
    wait_shot derivative "$MODE, $round, a click on F6"
    xdotool key Escape
    wait_shot menu "$MODE, $round"
  done
  xdotool key F1
  wait_for_exit "$EXIT_TIMEOUT_S" || abort "$MODE: the program has not ended after F1"
  [ "$EXIT_CODE" = 0 ] || fail "$MODE: F1 Exit ended the program with exit code $EXIT_CODE"
  stop_process "$WM_PID"
  WM_PID=""
}

run_mode "no window manager"
run_mode openbox

if [ "$FAILURES" -eq 0 ]; then
  echo "all full-screen checks passed"
  exit 0
fi
echo "$FAILURES full-screen checks failed"
exit 1
