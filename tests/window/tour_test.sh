#!/bin/bash
# The whole program in a real window on a virtual X display (Xvfb, no window
# manager), end to end: xdotool types real keys and moves and clicks the real
# pointer through the tour of tour_data/tour.script, from the title through
# the function entry with its help, the parameters, the graph of SIN(X),
# every button of both menu bars and of the zoom's yes/no bar, the zoom with
# the arrows, the coordinates, the integral and the parameter box, to
# "F1 Exit" with exit code 0. The same script runs headless first; at each of
# its shots the test waits until the X screen shows that shot (scaled in the
# window), then presses F12 and checks that the saved capture has the shot's
# very pixels. The curve of SIN(X) is checked where the plot mapping puts it,
# and the program's CPU use is measured while it waits at the menus.
#   bash tests/window/tour_test.sh path/to/grafelio
set -u

GRAFELIO=$(realpath "${1:?usage: tour_test.sh path/to/grafelio}")
TOUR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/tour_data/tour.script
WORK=$(mktemp -d "${TMPDIR:-/tmp}/grafelio-tour.XXXXXX")
STARTED=$(date +%s%N)
IDLE_LIMIT_PERCENT=2
SCREEN_TIMEOUT_S=15   # the window shows a screen at most this long after the input
CAPTURE_TIMEOUT_S=5
EXIT_TIMEOUT_S=10
KEY_DELAY_MS=40       # xdotool holds each key half of this: far below the repeat delay
TYPE_DELAY_MS=50
TEST_NAME="the tour"
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb.sh" || exit 1
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture.sh" || exit 1

require_tools Xvfb xdotool xdpyinfo import convert compare identify awk getconf
[ -r "$TOUR" ] || abort "no tour script at $TOUR"

# --- the headless run: the shot of each step ---------------------------------
(cd "$WORK" && "$GRAFELIO" script "$TOUR" --shots ref >"$WORK/headless-stdout.txt" 2>"$WORK/headless-stderr.txt")
code=$?
[ "$code" = 0 ] || abort "the headless tour ended with exit code $code: $(cat "$WORK/headless-stderr.txt")"
SHOTS=$(awk '$1 == "shot" { print $2 }' "$TOUR")
for shot in $SHOTS; do
  [ -f "$WORK/ref/$shot.png" ] || abort "the headless tour gave no $shot shot"
done
pass "the headless tour ends with exit code 0 after $(echo "$SHOTS" | wc -w) shots"

# --- the display ----------------------------------------------------------------
start_xvfb

# --- the program in its window --------------------------------------------------
start_in_window "$WORK/window-stdout.txt" "$WORK/window-stderr.txt" || abort "$WINDOW_ERROR"
# The window opens at the largest whole multiple of 640x480 that fits the
# display, and the picture fills it; everything below counts on that scale.
SCALE=$((WIN_W / 640))
if [ "$SCALE" -ge 1 ] && [ $((SCALE * 640)) -eq "$WIN_W" ] && [ $((SCALE * 480)) -eq "$WIN_H" ]; then
  pass "the window is ${WIN_W}x${WIN_H} at ($WIN_X, $WIN_Y): the screen at scale $SCALE"
else
  abort "the window is ${WIN_W}x${WIN_H}, not a whole multiple of 640x480"
fi
[ "$SCALE" -eq 2 ] || fail "the scale is $SCALE, not 2, the largest that fits 1280x1024"
PICTURE="${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}"  # the window's part of the X screen
picture_place  # the picture fills the window: PIC_* are WIN_*

# --- comparing the window with the shots --------------------------------------
# Screens between steps are kept uncompressed (MIFF): PNG would take most of
# the time of a comparison. Pictures of failures are left as PNG.

# The shot $1 as the window should show it, in $WORK/want.miff: a graphics
# shot enlarged by the whole scale; a text shot (640x400, stretched to 480
# lines in the window) as it is.
prepare_shot() {
  SHOT_SIZE=$(identify -format '%wx%h' "$WORK/ref/$1.png")
  if [ "$SHOT_SIZE" = 640x480 ]; then
    convert "$WORK/ref/$1.png" -sample "$((SCALE * 100))%" -depth 8 "$WORK/want.miff"
  else
    convert "$WORK/ref/$1.png" -depth 8 "$WORK/want.miff"
  fi
}

# The whole X screen in $WORK/xscreen.miff, and whether the window's picture
# in it is the prepared shot. A graphics screen must match every pixel. A
# text screen is compared at its own size, each of its pixels read at the
# middle of its place in the window; the window adds the text cursor, which
# shots leave out, so the pixels that differ must lie in the bottom two lines
# of one 8x16 cell. SEEN says what differs when it does not match.
window_matches() {
  local diff box
  x_screenshot || return 1
  if [ "$SHOT_SIZE" = 640x480 ]; then
    diff=$(compare -metric AE "$WORK/xscreen.miff[$PICTURE]" "$WORK/want.miff" null: 2>&1)
    SEEN="$diff pixels of the window differ"
    [ "$diff" = 0 ]
    return
  fi
  sample_picture "$WORK/xscreen.miff" "$SHOT_SIZE" "$WORK/seen.miff"
  diff=$(compare -metric AE "$WORK/seen.miff" "$WORK/want.miff" null: 2>&1)
  [ "$diff" = 0 ] && return 0
  box=$(convert "$WORK/seen.miff" "$WORK/want.miff" -compose difference -composite -threshold 0 \
    -format '%@' info: 2>/dev/null)
  SEEN="$diff pixels differ, within $box"
  [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  [ "$w" -le 8 ] && [ "$h" -le 2 ] && [ $((x / 8)) -eq $(((x + w - 1) / 8)) ] && [ $((y % 16)) -ge 14 ] &&
    [ $((y / 16)) -eq $(((y + h - 1) / 16)) ]
}

# The name of the newest capture once the window says it has saved one that
# was not there before; the captures already made are in CAPTURES.
CAPTURES=" "
press_f12() {
  local title name
  xdotool key F12
  for _ in $(seq $((CAPTURE_TIMEOUT_S * 20))); do
    title=$(xdotool getwindowname "$WINDOW" 2>/dev/null)
    name=${title#"Grafelio — saved "}
    if [ "$name" != "$title" ] && [[ "$CAPTURES" != *" $name "* ]] && [ -f "$WORK/$name" ]; then
      CAPTURES="$CAPTURES$name "
      CAPTURE=$name
      return 0
    fi
    sleep 0.05
  done
  CAPTURE="(none; the title is '$title')"
  return 1
}

# One shot of the tour: the window must come to show it; then F12 must save
# exactly its pixels. The X screen that showed it stays in
# $WORK/matched.miff, for the checks that follow the shot in the tour.
MATCHED=""
check_shot() {
  local shot=$1 deadline=$(($(date +%s) + SCREEN_TIMEOUT_S))
  prepare_shot "$shot"
  until window_matches; do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      wait "$APP_PID"
      local code=$?
      APP_PID=""
      abort "$shot: the program ended with exit code $code before showing it:" \
        "$(tail -n 5 "$WORK/window-stderr.txt")"
    fi
    if [ "$(date +%s)" -ge "$deadline" ]; then
      convert "$WORK/xscreen.miff" "$WORK/$shot-XSCREEN.png"
      abort "$shot: the window does not show the headless shot after ${SCREEN_TIMEOUT_S} s ($SEEN;" \
        "see $shot-XSCREEN.png and ref/$shot.png)"
    fi
    sleep 0.1
  done
  mv "$WORK/xscreen.miff" "$WORK/matched.miff"
  MATCHED=$shot
  press_f12 || abort "$shot: F12 saved no capture within ${CAPTURE_TIMEOUT_S} s (found $CAPTURE)"
  if ! [[ "$CAPTURE" =~ ^grafelio-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.png$ ]]; then
    fail "$shot: the capture is named $CAPTURE, not grafelio-YYYYMMDD-HHMMSS.png"
  fi
  ln -sf "$CAPTURE" "$WORK/f12-$shot.png"
  local size diff
  size=$(identify -format '%wx%h' "$WORK/$CAPTURE" 2>/dev/null)
  diff=$(compare -metric AE "$WORK/$CAPTURE" "$WORK/ref/$shot.png" null: 2>&1)
  if [ "$size" = "$SHOT_SIZE" ] && [ "$diff" = 0 ]; then
    pass "$shot: the window shows it, and F12 saved its $size pixels ($CAPTURE)"
  else
    fail "$shot: the capture $CAPTURE ($size) differs from the headless shot ($SHOT_SIZE) in $diff pixels"
  fi
}

# The program's CPU use over 5 s while it waits at $*.
check_idle_cpu() {
  local hz before after ticks percent
  hz=$(getconf CLK_TCK)
  before=$(awk '{ print $14 + $15 }' "/proc/$APP_PID/stat" 2>/dev/null) || abort "the program is not running at $*"
  sleep 5
  after=$(awk '{ print $14 + $15 }' "/proc/$APP_PID/stat" 2>/dev/null) || abort "the program ended while waiting at $*"
  ticks=$((after - before))
  percent=$(awk -v t="$ticks" -v hz="$hz" 'BEGIN { printf "%.1f", t * 100 / (hz * 5) }')
  echo "idle CPU at $*: $percent% of one core ($ticks ticks of 1/$hz s in 5 s)"
  if awk -v t="$ticks" -v hz="$hz" -v limit="$IDLE_LIMIT_PERCENT" 'BEGIN { exit !(t * 100 >= limit * hz * 5) }'; then
    fail "idle CPU at $* is $percent%, not below $IDLE_LIMIT_PERCENT%"
  fi
}

# Points of the SIN(X) trace in the base view (x = -9.985, -9.975, ...),
# where the plot mapping puts them: column round(20x) + 321, row
# 250 - round(20 sin x), halves away from zero. Only points clear of the axes
# and their marks, and not near a half where rounding could go either way;
# for each, the pixels 5 rows above and below, which the curve does not reach
# in that column. Lines "column row above below".
sine_points() {
  awk 'function round(v) { return v < 0 ? -int(-v + 0.5) : int(v + 0.5) }
    function nearHalf(v) { v = v < 0 ? -v : v; v -= int(v); return v > 0.4 && v < 0.6 }
    BEGIN {
      for (k = 40; k < 2000; k += 41) {
        x = -9.985 + k * 0.01
        y = sin(x)
        if (nearHalf(20 * x) || nearHalf(20 * y) || y * y < 0.36) continue
        column = round(20 * x) + 321
        if (column > 313 && column < 329) continue
        row = 250 - round(20 * y)
        print column, row, row - 5, row + 5
      }
    }'
}

# Whether, in the image $1, every point of sine_points is white and the
# pixels above and below it black; a screen pixel (column, row) is there the
# square of $2x$2 pixels from ($3 + $2 column, $4 + $2 row).
check_sine_in() {
  local image=$1 scale=$2 left=$3 top=$4 format="" expect="" column row above below i j
  while read -r column row above below; do
    for ((j = 0; j < scale; ++j)); do
      for ((i = 0; i < scale; ++i)); do
        format+="%[hex:p{$((left + column * scale + i)),$((top + row * scale + j))}] "
        format+="%[hex:p{$((left + column * scale + i)),$((top + above * scale + j))}] "
        format+="%[hex:p{$((left + column * scale + i)),$((top + below * scale + j))}] "
        expect+="FFFFFF 000000 000000 "
      done
    done
  done < <(sine_points)
  SINE_POINTS=$(sine_points | wc -l)
  [ "$(convert "$image" -depth 8 -format "$format" info: 2>&1)" = "$expect" ]
}

check_sine() {
  local shot=$1
  [ "$MATCHED" = "$shot" ] || abort "the sine check of $shot does not follow its shot"
  [ "$(sine_points | wc -l)" -ge 8 ] || fail "too few points of SIN(X) to check"
  if check_sine_in "$WORK/f12-$shot.png" 1 0 0; then
    pass "$shot: the $SINE_POINTS points of SIN(X) are where the plot mapping puts them in the capture"
  else
    fail "$shot: the capture lacks points of SIN(X) where the plot mapping puts them"
  fi
  if check_sine_in "$WORK/matched.miff" "$SCALE" "$WIN_X" "$WIN_Y"; then
    pass "$shot: and on the X screen, each as a ${SCALE}x${SCALE} square of the window"
  else
    convert "$WORK/matched.miff" "$WORK/$shot-XSCREEN.png"
    fail "$shot: the X screen lacks points of SIN(X) where the window shows the plot mapping" \
      "(see $shot-XSCREEN.png)"
  fi
}

# Headless key names as X key names.
x_key() {
  case "${1,,}" in
    enter) echo Return ;;
    esc) echo Escape ;;
    backspace) echo BackSpace ;;
    tab) echo Tab ;;
    up) echo Up ;;
    down) echo Down ;;
    left) echo Left ;;
    right) echo Right ;;
    home) echo Home ;;
    end) echo End ;;
    pgup) echo Prior ;;
    pgdn) echo Next ;;
    ins) echo Insert ;;
    del) echo Delete ;;
    f[1-9] | f10) echo "F${1:1}" ;;
    *) return 1 ;;
  esac
}

# A left press at the middle of screen pixel ($1, $2) of the window.
click_screen() {
  xdotool mousemove --sync $((WIN_X + (2 * $1 + 1) * SCALE / 2)) $((WIN_Y + (2 * $2 + 1) * SCALE / 2)) click 1
}

# --- the tour -------------------------------------------------------------------
# Keys in a row go to xdotool together; a shot or any other line sends them.
KEYS=()
send_keys() {
  [ "${#KEYS[@]}" -eq 0 ] && return
  xdotool key --delay "$KEY_DELAY_MS" "${KEYS[@]}"
  KEYS=()
}

line_number=0
while IFS= read -r -u 4 line || [ -n "$line" ]; do
  line_number=$((line_number + 1))
  command=${line%% *}
  argument=${line#* }
  [ "$command" = "$line" ] && argument=""
  case "$command" in
    key)
      key=$(x_key "$argument") || abort "line $line_number of the tour: no X key for '$argument'"
      KEYS+=("$key")
      continue
      ;;
  esac
  send_keys
  case "$command" in
    "" | "#") ;;
    "#@")
      case "${argument%% *}" in
        idle) check_idle_cpu "${argument#idle }" ;;
        sine) check_sine "${argument#sine }" ;;
        *) abort "line $line_number of the tour: unknown check '$argument'" ;;
      esac
      ;;
    \#*) ;;
    type) xdotool type --delay "$TYPE_DELAY_MS" -- "$argument" ;;
    click)
      read -r cx cy <<<"$argument"
      click_screen "$cx" "$cy"
      ;;
    shot) check_shot "$argument" ;;
    *) abort "line $line_number of the tour: the test cannot replay '$line'" ;;
  esac
done 4<"$TOUR"
send_keys

# The last line of the tour is the click on "F1 Exit"; the button waits
# 500 ms before the program ends.
wait_for_exit "$EXIT_TIMEOUT_S" || abort "the program has not ended ${EXIT_TIMEOUT_S} s after the last step"
if [ "$EXIT_CODE" = 0 ]; then
  pass "F1 Exit ends the program in the window with exit code 0"
else
  fail "the program in the window ended with exit code $EXIT_CODE: $(cat "$WORK/window-stderr.txt")"
fi

echo "the tour took $((($(date +%s%N) - STARTED) / 1000000)) ms"
if [ "$FAILURES" -eq 0 ]; then
  echo "all tour checks passed"
  exit 0
fi
echo "$FAILURES tour checks failed"
exit 1
