#!/usr/bin/env bash
# Starts the built program in a real X window under Xvfb, looks at its screen, then exits it the way a
# user does (File > Exit, then Yes) and expects status 0.
set -euo pipefail
exe=$(realpath "$1")
work=$(mktemp -d)
display=":$((200 + RANDOM % 600))"
app="" xvfb=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "smoke test: $*" >&2; tail -n 40 "$work/out.log" >&2; exit 1; }

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
unset QT_QPA_PLATFORM
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

"$exe" >"$work/out.log" 2>&1 &
app=$!

# Waits for a window with this exact title; prints its id.
window() {
  for _ in $(seq 200); do
    w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$app" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

main=$(window 'Tarnwick \[manufacturing processes\]') || fail "no main window"
sleep 1
# Only the main window is left on the screen: the splash window has gone.
visible=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
[ "$visible" -eq 1 ] || fail "expected one visible window, found $visible"

import -window root "$work/shot.png"
# The collage in the left pane has many colours; a plain page would have two or three.
colours=$(convert "$work/shot.png" -crop 420x500+10+120 -unique-colors -format '%w' info:)
[ "$colours" -gt 20 ] || fail "the collage is not on view ($colours colours)"
# The start page's text: dark pixels on the white page in the right pane.
dark=$(convert "$work/shot.png" -crop 700x200+460+100 -colorspace Gray -threshold 40% -negate -format '%[fx:mean]' info:)
awk "BEGIN{exit !($dark > 0.01 && $dark < 0.5)}" || fail "no start page text (dark share $dark)"

# A click on the "Extrusion" tab (already highlighted at start) shows the extrusion topic: its page
# replaces the start page in the viewer, its machine the collage.
xdotool mousemove --window "$main" 36 78 click 1
sleep 1
import -window root "$work/page.png"
viewer() { convert "$work/$1" -crop 700x300+460+100 +repage "$work/viewer-$1"; }
viewer shot.png; viewer page.png
differs=$(compare -metric AE "$work/viewer-shot.png" "$work/viewer-page.png" null: 2>&1 || true)
[ "${differs%% *}" != 0 ] || fail "the viewer still shows the start page"
dark=$(convert "$work/viewer-page.png" -colorspace Gray -threshold 40% -negate -format '%[fx:mean]' info:)
awk "BEGIN{exit !($dark > 0.01 && $dark < 0.5)}" || fail "no extrusion page text (dark share $dark)"
# The start button's green arrow is the lowest pure green in the left pane; stop is 56 pixels right.
read -r sx sy < <(convert "$work/page.png" -crop 435x800+0+0 +repage -fill black +opaque '#00FF00' txt:- |
  awk -F'[,: ]+' '/#00FF00/ { if ($2 > y) { y = $2; x = $1 } } END { if (y) print x, y }')
[ -n "${sx:-}" ] || fail "the extrusion page is not on view"
frames() { convert "$work/$1" -crop "435x$((sy - 40))+0+0" +repage "$work/cut-$1"; }
changed() { compare -metric AE "$work/cut-$1" "$work/cut-$2" null: 2>&1 || true; }
# The slowest speed, so the run lasts: the slider's groove lies 336 pixels above the arrow, and
# Home puts it at "slow".
xdotool mousemove "$((sx - 40))" "$((sy - 336))" click 1
sleep 0.2
xdotool key Home
sleep 0.2
xdotool mousemove "$sx" "$((sy - 4))" click 1
sleep 0.3
import -window root "$work/run1.png"
sleep 0.3
import -window root "$work/run2.png"
frames run1.png; frames run2.png
moved=$(changed run1.png run2.png)
[ "${moved%% *}" != 0 ] || fail "the picture does not move after start"
xdotool mousemove "$((sx + 56))" "$((sy - 4))" click 1
sleep 0.5
import -window root "$work/stop1.png"
sleep 0.3
import -window root "$work/stop2.png"
frames stop1.png; frames stop2.png
still=$(changed stop1.png stop2.png)
[ "${still%% *}" = 0 ] || fail "the picture still moves after stop ($still pixels)"

# The toolbar's puzzle button opens the puzzle; scramble changes its picture; close ends it.
xdotool mousemove --window "$main" 259 45 click 1
puzzle=$(window 'picture puzzle') || fail "no puzzle window"
sleep 0.5
import -window "$puzzle" "$work/puzzle1.png"
xdotool mousemove --window "$puzzle" 35 29 click 1
sleep 0.5
import -window "$puzzle" "$work/puzzle2.png"
scrambled=$(compare -metric AE "$work/puzzle1.png" "$work/puzzle2.png" null: 2>&1 || true)
[ "${scrambled%% *}" != 0 ] || fail "scramble did not change the puzzle"
xdotool mousemove --window "$puzzle" 154 29 click 1
for _ in $(seq 50); do xdotool search --onlyvisible --name '^picture puzzle$' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --name '^picture puzzle$' >/dev/null 2>&1 && fail "the puzzle did not close"

# Edit > "Copy animation to clipboard" on the extrusion page puts the framed picture of its panel on
# the X clipboard: read back with xclip, it is what the screen shows there, inside a black frame.
(
  set -e
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers alt+e
  sleep 0.5
  # Up from the top wraps to the menu's last item.
  xdotool key Up Return
  sleep 0.5
  import -window root "$work/copy-screen.png"
  xclip -selection clipboard -t TARGETS -o | grep -qx 'image/png' || { echo "no picture on the clipboard"; exit 1; }
  xclip -selection clipboard -t image/png -o >"$work/clip.png"
  read -r w h < <(identify -format '%w %h' "$work/clip.png")
  [ "$w" = 412 ] && [ "$h" = 213 ] || { echo "the picture is ${w}x$h, not the panel less 3 on each side"; exit 1; }
  black() { [ "$(convert "$work/clip.png" -crop "$1" +repage -unique-colors -format '%w %[hex:p{0,0}]' info:)" = "1 000000" ]; }
  black "1x$((h - 1))+0+0" && black "$((w - 1))x1+0+0" && black "1x$((h - 1))+$((w - 2))+0" &&
    black "$((w - 1))x1+0+$((h - 2))" || { echo "no black frame"; exit 1; }
  # Where the picture lies on the screen: its inside found in the left pane.
  convert "$work/clip.png" -crop "$((w - 4))x$((h - 4))+1+1" +repage "$work/clip-inside.png"
  convert "$work/copy-screen.png" -crop 440x600+0+0 +repage "$work/copy-pane.png"
  at=$(compare -metric AE -similarity-threshold 0 -subimage-search "$work/copy-pane.png" "$work/clip-inside.png" null: 2>&1 |
    sed -n 's/.* @ \([0-9]*\),\([0-9]*\).*/\1 \2/p' | head -n 1)
  [ -n "$at" ] || { echo "the picture is nowhere on the screen"; exit 1; }
  read -r px py <<<"$at"
  # The last column and row were not framed: they too are the screen's.
  for region in "1x$h+$((w - 1))+0" "${w}x1+0+$((h - 1))"; do
    IFS='x+' read -r rw rh rx ry <<<"$region"
    convert "$work/clip.png" -crop "$region" +repage "$work/clip-edge.png"
    convert "$work/copy-screen.png" -crop "${rw}x$rh+$((px - 1 + rx))+$((py - 1 + ry))" +repage "$work/screen-edge.png"
    edge=$(compare -metric AE "$work/clip-edge.png" "$work/screen-edge.png" null: 2>&1 || true)
    [ "${edge%% *}" = 0 ] || { echo "the edge $region differs from the screen ($edge pixels)"; exit 1; }
  done
) >"$work/copy.log" 2>&1 || fail "copy animation: $(cat "$work/copy.log")"

# File > Exit, then Yes in the question.
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key Up Return
confirm=$(window 'Confirm') || fail "no exit question"
xdotool windowfocus --sync "$confirm"
xdotool key Return
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not end"
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "smoke test passed"
