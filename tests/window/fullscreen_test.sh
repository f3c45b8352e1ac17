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

# The window's place on the X screen (WIN_X, WIN_Y, WIN_W, WIN_H, its inside
# without a frame) and the picture in it: the largest 4:3 rectangle, centred
# (PIC_X, PIC_Y on the X screen, PIC_W, PIC_H).
window_place() {
  local info
  info=$(xwininfo -id "$WINDOW" 2>/dev/null) || return 1
  WIN_X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
  WIN_Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
  WIN_W=$(awk '/Width:/ { print $NF }' <<<"$info")
  WIN_H=$(awk '/Height:/ { print $NF }' <<<"$info")
  if [ $((WIN_W * 3)) -gt $((WIN_H * 4)) ]; then
    PIC_H=$WIN_H PIC_W=$((WIN_H * 4 / 3))
  else
    PIC_W=$WIN_W PIC_H=$((WIN_W * 3 / 4))
  fi
  PIC_X=$((WIN_X + (WIN_W - PIC_W) / 2)) PIC_Y=$((WIN_Y + (WIN_H - PIC_H) / 2))
}

# Whether the X screen shows the shot $1 now: each of its pixels read at the
# middle of its place in the picture, and nothing but black in the rest of
# the window. On a text screen the window adds the text cursor, which shots
# leave out: at most the 8x2 pixels of one cursor may differ there. SEEN
# says what differs when it does not match.
shows_shot() {
  local shot=$1 size diff rest
  window_place || { SEEN="the window is gone"; return 1; }
  import -window root -depth 8 "$WORK/xscreen.miff" 2>/dev/null || { SEEN="no X screenshot"; return 1; }
  size=$(identify -format '%wx%h' "$WORK/ref/$shot.png")
  convert "$WORK/xscreen.miff[${PIC_W}x${PIC_H}+${PIC_X}+${PIC_Y}]" +repage -sample "${size}!" \
    "$WORK/seen.miff"
  diff=$(compare -metric AE "$WORK/seen.miff" "$WORK/ref/$shot.png" null: 2>&1)
  rest=$(convert "$WORK/xscreen.miff[${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}]" +repage -fill black \
    -draw "rectangle $((PIC_X - WIN_X)),$((PIC_Y - WIN_Y)) $((PIC_X - WIN_X + PIC_W - 1)),$((PIC_Y - WIN_Y + PIC_H - 1))" \
    -format '%[max]' info: 2>&1)
  SEEN="$diff pixels of the picture ${PIC_W}x${PIC_H}+${PIC_X}+${PIC_Y} differ, the rest of the window ${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y} peaks at $rest"
  [ "$rest" = 0 ] || return 1
  [ "$diff" = 0 ] || { [ "$size" = 640x400 ] && [[ "$diff" =~ ^[0-9]+$ ]] && [ "$diff" -le 16 ]; }
}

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
