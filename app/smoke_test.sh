#!/usr/bin/env bash
# Starts the built program in a real X window under Xvfb with a window manager (openbox), as a
# user's desktop has one, looks at its screen, drives it with real input, then exits it the way a
# user does (File > Exit, then Yes) and expects status 0.
set -euo pipefail
exe=$(realpath "$1")
work=$(mktemp -d)
display=":$((200 + RANDOM % 600))"
app="" xvfb="" wm=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  # SMOKE_KEEP=<folder> keeps the screenshots and the program's output for a look afterwards.
  [ -n "${SMOKE_KEEP:-}" ] && cp -r "$work" "$SMOKE_KEEP"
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
HOME="$work" openbox --sm-disable >"$work/wm.log" 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"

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
# Waits until no window with this exact title is on the screen.
gone() {
  for _ in $(seq 50); do xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0; sleep 0.1; done
  return 1
}

main=$(window 'Tarnwick \[manufacturing processes\]') || fail "no main window"
sleep 1
# Only the main window is left on the screen: the splash window has gone.
visible=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
[ "$visible" -eq 1 ] || fail "expected one visible window, found $visible"

# Screenshots of the main window's client area, and clicks in its coordinates.
shot() { import -window "$main" "$work/$1"; }
at() { xdotool mousemove --window "$main" "$1" "$2"; sleep 0.3; }
click() { at "$1" "$2"; xdotool click 1; sleep 0.7; }
# A menu of the main window by its access key, then keys in it: menu f Up Return is File > Exit.
menu() {
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers "alt+$1"
  sleep 0.5
  shift
  xdotool key "$@"
}

shot start.png
# The collage in the left pane has many colours; a plain page would have two or three.
colours=$(convert "$work/start.png" -crop 420x500+10+120 -unique-colors -format '%w' info:)
[ "$colours" -gt 20 ] || fail "the collage is not on view ($colours colours)"
# The start page's text: dark pixels on the white page in the right pane.
dark=$(convert "$work/start.png" -crop 700x200+460+100 -colorspace Gray -threshold 40% -negate -format '%[fx:mean]' info:)
awk "BEGIN{exit !($dark > 0.01 && $dark < 0.5)}" || fail "no start page text (dark share $dark)"

# The status bar names the control under the mouse: nothing over the properties button, which has
# no hint; a word over the puzzle button ("puzzles"); a long line over the speed slider ("Set the
# animations speed"). Measured as the width of the dark text in the bar.
hint_width() {
  shot status.png
  convert "$work/status.png" -gravity southwest -crop 500x15+4+3 +repage -colorspace Gray -threshold 50% \
    -negate -format '%@' info: 2>/dev/null | awk -F'[x+]' '{ print ($1 > 1 ? $1 : 0) }'
}
at 592 45; w=$(hint_width)
[ "$w" -eq 0 ] || fail "status bar not empty over the properties button ($w pixels of text)"
at 259 45; w=$(hint_width)
[ "$w" -ge 25 ] && [ "$w" -le 70 ] || fail "no hint of the puzzle button in the status bar ($w pixels of text)"
at 96 45; w=$(hint_width)
[ "$w" -ge 100 ] || fail "no hint of the speed slider in the status bar ($w pixels of text)"

# The viewer's part of a screenshot, and whether it differs from another one's.
viewer() { convert "$work/$1" -crop 700x300+460+100 +repage "$work/viewer-$1"; }
viewer_changed() {
  viewer "$1"; viewer "$2"
  d=$(compare -metric AE "$work/viewer-$1" "$work/viewer-$2" null: 2>&1 || true)
  [ "${d%% *}" != 0 ]
}

# Whether the left pane (below the toolbar's glyphs) shows the extrusion page: the teal of its
# pictures of the cooling water, which the injection moulding page does not have.
extrusion_on_view() {
  n=$(convert "$work/$1" -crop 435x600+0+95 +repage -fill black +opaque '#008080' -fill white -opaque '#008080' \
    -format '%[fx:int(mean * w * h + 0.5)]' info:)
  [ "$n" -gt 0 ]
}
# After a modal window: a click on the "Injection moulding" tab (120, 78) or on "Extrusion" (36, 78)
# shows that topic, its page in the viewer and its page on the left.
topic_after() {
  local name=$1 x=$2 before=$3 after=$4
  click "$x" 78
  shot "$after"
  viewer_changed "$before" "$after" || fail "the main window took no click after the $name"
  if [ "$x" = 36 ]; then
    extrusion_on_view "$after" || fail "no extrusion page after the $name"
  else
    ! extrusion_on_view "$after" || fail "the extrusion page stays after the $name"
  fi
}

# A click on the "Extrusion" tab (already highlighted at start) shows the extrusion topic: its page
# replaces the start page in the viewer, its machine the collage.
click 36 78
shot page.png
viewer_changed start.png page.png || fail "the viewer still shows the start page"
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
click "$((sx - 40))" "$((sy - 336))"
xdotool key Home
sleep 0.2
at "$sx" "$((sy - 4))"; xdotool click 1
sleep 0.3
shot run1.png
sleep 0.3
shot run2.png
frames run1.png; frames run2.png
moved=$(changed run1.png run2.png)
[ "${moved%% *}" != 0 ] || fail "the picture does not move after start"
click "$((sx + 56))" "$((sy - 4))"
shot stop1.png
sleep 0.3
shot stop2.png
frames stop1.png; frames stop2.png
still=$(changed stop1.png stop2.png)
[ "${still%% *}" = 0 ] || fail "the picture still moves after stop ($still pixels)"

# Edit > Find (Ctrl+F) opens the find dialog at the same place each time; Esc closes it, also when
# it was opened again after the user had gone back to the main window.
frame_at() { xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x "," y }'; }
open_find() {
  xdotool key --clearmodifiers ctrl+f
  find=$(window Find) || fail "no find dialog"
  sleep 0.5
}
xdotool windowfocus --sync "$main"
open_find; first=$(frame_at "$find")
xdotool key Escape
gone Find || fail "Esc did not close the find dialog"
xdotool windowfocus --sync "$main"
open_find; second=$(frame_at "$find")
[ "$first" = "$second" ] || fail "the find dialog moved from $first to $second"
click 600 "$(( $(xwininfo -id "$main" | awk '/Height:/ { print $2 }') - 8 ))"  # the status bar
open_find
xdotool key Escape
gone Find || fail "Esc did not close the find dialog opened again"

# A click on the page's picture of the extruder (its motor is the page's only #2C8756) opens the
# full-size picture; the user closes it with Alt+F4; a click on "Injection moulding" then shows
# that topic's page.
read -r px py < <(convert "$work/page.png" -crop 700x400+460+100 +repage -fill black +opaque '#2C8756' txt:- |
  awk -F'[,: ]+' '/#2C8756/ { x += $1; y += $2; n++ } END { if (n) print int(x / n) + 460, int(y / n) + 100 }')
[ -n "${px:-}" ] || fail "no picture of the extruder on the page"
click "$px" "$py"
big=$(window 'Full size view') || fail "no full-size picture"
xdotool windowfocus --sync "$big"
xdotool key --clearmodifiers alt+F4
gone 'Full size view' || fail "the full-size picture did not close"
topic_after "full-size picture" 120 page.png demo.png

# The toolbar's puzzle button opens the puzzle; scramble changes its picture; close ends it; a click
# on "Extrusion" then shows the extrusion page again.
click 259 45
puzzle=$(window 'picture puzzle') || fail "no puzzle window"
sleep 0.5
# Its dialog frame is fixed: the window manager offers neither resizing nor maximising, and a
# request for another size changes nothing.
actions=$(xprop -id "$puzzle" _NET_WM_ALLOWED_ACTIONS)
case "$actions" in *_RESIZE* | *_MAXIMIZE*) fail "the puzzle window can be resized or maximised: $actions" ;; esac
size() { xwininfo -id "$puzzle" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
before=$(size)
xdotool windowsize "$puzzle" 900 700
sleep 0.5
[ "$(size)" = "$before" ] || fail "the puzzle window took another size: $(size), not $before"
import -window "$puzzle" "$work/puzzle1.png"
xdotool mousemove --window "$puzzle" 35 29 click 1
sleep 0.5
import -window "$puzzle" "$work/puzzle2.png"
scrambled=$(compare -metric AE "$work/puzzle1.png" "$work/puzzle2.png" null: 2>&1 || true)
[ "${scrambled%% *}" != 0 ] || fail "scramble did not change the puzzle"
xdotool mousemove --window "$puzzle" 154 29 click 1
gone 'picture puzzle' || fail "the puzzle did not close"
topic_after puzzle 36 demo.png page2.png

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

# Help > About (the last item), its OK button, then a click on "Injection moulding".
menu h Up Return
about=$(window 'About') || fail "no About box"
sleep 0.3
xdotool mousemove --window "$about" 160 165 click 1
gone 'About' || fail "the About box did not close"
topic_after "About box" 120 page2.png demo2.png

# The test window stays on top; a puzzle and a message box opened while it is open come above it.
# above <upper> <lower>: in the window manager's stacking order, bottom first.
above() {
  xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' |
    awk -v u="$(printf '0x%x' "$1")" -v l="$(printf '0x%x' "$2")" \
      '{ for (i = 1; i <= NF; i++) { if ($i == u) pu = i; if ($i == l) pl = i } } END { exit !(pl && pu > pl) }'
}
menu s Return  # Tests > Extrusion
test=$(window 'Topic test - extrusion') || fail "no test window"
sleep 0.5
menu p Return  # Puzzles > Extrusion
puzzle=$(window 'picture puzzle') || fail "no puzzle window from the Puzzles menu"
sleep 0.5
above "$puzzle" "$test" || fail "the puzzle opened behind the test window"
xdotool windowfocus --sync "$puzzle"
xdotool key --clearmodifiers alt+F4
gone 'picture puzzle' || fail "the puzzle did not close"

# File > Exit, then Yes in the question, which shows above the test window.
menu f Up Return
confirm=$(window 'Confirm') || fail "no exit question"
sleep 0.3
above "$confirm" "$test" || fail "the exit question opened behind the test window"
xdotool windowfocus --sync "$confirm"
xdotool key Return
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not end"
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "smoke test passed"
