# shellcheck shell=bash disable=SC2034  # what is set here, the scripts read
# Where the window shows the screen's picture and how the X screen compares
# with a headless shot, sourced after xvfb.sh by the tests that need it. A
# failed look answers 1 and says why in SEEN; nothing here ends the test.

# The picture in the window at WIN_X, WIN_Y, WIN_W, WIN_H: the largest 4:3
# rectangle, centred, at PIC_X, PIC_Y on the X screen, PIC_W x PIC_H.
picture_place() {
  if [ $((WIN_W * 3)) -gt $((WIN_H * 4)) ]; then
    PIC_H=$WIN_H PIC_W=$((WIN_H * 4 / 3))
  else
    PIC_W=$WIN_W PIC_H=$((WIN_W * 3 / 4))
  fi
  PIC_X=$((WIN_X + (WIN_W - PIC_W) / 2)) PIC_Y=$((WIN_Y + (WIN_H - PIC_H) / 2))
}

# The window's place on the X screen now (WIN_X, WIN_Y, WIN_W, WIN_H, its
# inside without a frame) and the picture in it (picture_place).
window_place() {
  local info
  info=$(xwininfo -id "$WINDOW" 2>/dev/null) || return 1
  WIN_X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
  WIN_Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
  WIN_W=$(awk '/Width:/ { print $NF }' <<<"$info")
  WIN_H=$(awk '/Height:/ { print $NF }' <<<"$info")
  picture_place
}

# The whole X screen in $WORK/xscreen.miff (uncompressed: PNG would take most
# of the time of a comparison).
x_screenshot() {
  import -window root -depth 8 "$WORK/xscreen.miff" 2>/dev/null || { SEEN="no X screenshot"; return 1; }
}

# The picture's part of the X screenshot $1 sampled back to the size $2 of a
# screen (640x480 or 640x400: each screen pixel read at the middle of its
# place in the picture), in the file $3.
sample_picture() {
  convert "$1[${PIC_W}x${PIC_H}+${PIC_X}+${PIC_Y}]" +repage -sample "${2}!" "$3"
}

# Whether the X screen shows the shot $WORK/ref/$1.png now: the picture
# sampled back to the shot's size, and nothing but black in the rest of the
# window. On a text screen the window adds the text cursor, which shots leave
# out: at most the 8x2 pixels of one cursor may differ there.
shows_shot() {
  local shot=$1 size diff rest
  window_place || { SEEN="the window is gone"; return 1; }
  x_screenshot || return 1
  size=$(identify -format '%wx%h' "$WORK/ref/$shot.png")
  sample_picture "$WORK/xscreen.miff" "$size" "$WORK/seen.miff"
  diff=$(compare -metric AE "$WORK/seen.miff" "$WORK/ref/$shot.png" null: 2>&1)
  rest=$(convert "$WORK/xscreen.miff[${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}]" +repage -fill black \
    -draw "rectangle $((PIC_X - WIN_X)),$((PIC_Y - WIN_Y)) $((PIC_X - WIN_X + PIC_W - 1)),$((PIC_Y - WIN_Y + PIC_H - 1))" \
    -format '%[max]' info: 2>&1)
  SEEN="$diff pixels of the picture ${PIC_W}x${PIC_H}+${PIC_X}+${PIC_Y} differ, the rest of the window ${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y} peaks at $rest"
  [ "$rest" = 0 ] || return 1
  [ "$diff" = 0 ] || { [ "$size" = 640x400 ] && [[ "$diff" =~ ^[0-9]+$ ]] && [ "$diff" -le 16 ]; }
}
