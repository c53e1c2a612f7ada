#!/usr/bin/env bash
# The real game program on the tutorial, its spells cast by drawing with the right mouse button as
# a player would: the HUD's spell card opened and closed with the left button, a platform drawn
# (recognized, its 20 mana taken from the HUD's bar), a short click-drag (not recognized), a block
# drawn (recognized, 15 more mana), the in-game menu's spell card, and the menu's Exit, which must
# end the game with code 0. Screenshots land in $4 when given.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/game-folder.sh"
binary=$1; rundir=$2; scripts=$3; shots=${4:-}
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }

game=""
win=""
dir=$(mktemp -d)
finish() { xdotool mouseup 3 2>/dev/null; [ -n "$game" ] && kill -9 "$game" 2>/dev/null; rm -rf "$dir"; }
trap finish EXIT
fail() { echo "FAIL: $*"; tail -30 "$dir/out.log"; [ -n "$shots" ] && shot "failure"; exit 1; }

game_folder "$rundir" "$dir"
[ -n "$shots" ] && mkdir -p "$shots"

(cd "$dir" && exec "$binary" tutorial >"$dir/out.log" 2>&1) & game=$!
"$scripts/ogre-dialog" accept 60 || fail "dialog did not appear"
win=$(game_window) || fail "game window did not appear"

wait_line "Gesture from" 1 90 || fail "the gesture files were not read"
grep -q "Gesture from gestures/spells.xml loaded." "$dir/out.log" ||
  fail "the spells were not loaded: $(grep "Gesture from" "$dir/out.log")"

eval "$(xdotool getwindowgeometry --shell "$win")"
winx=$X; winy=$Y; winw=$WIDTH; winh=$HEIGHT
# The HUD and menu positions below are those of the default window.
[ "$winw" = 1024 ] && [ "$winh" = 768 ] || fail "the window is ${winw}x$winh, not 1024x768"

# Mean brightness 0-1 of a window area: W H X Y.
brightness() {
  import -window "$win" -crop "$1x$2+$3+$4" -colorspace gray -format '%[fx:mean]' info: 2>/dev/null
}
# The brightness of an area once it has stopped changing (a page fades in over a few frames): W H X Y.
steady_brightness() {
  local last=-1 m deadline=$((SECONDS + 20))
  while [ $SECONDS -lt $deadline ]; do
    m=$(brightness "$@")
    awk -v a="${m:-0}" -v b="$last" 'BEGIN { exit !(a - b < 0.01 && b - a < 0.01) }' && break
    last=${m:-0}
    sleep 0.3
  done
  echo "${m:-0}"
}
# wait_area WHAT TIMEOUT W H X Y TEST: TEST is an awk condition on the area's brightness m.
wait_area() {
  local what=$1 deadline=$((SECONDS + $2)) m
  while [ $SECONDS -lt $deadline ]; do
    kill -0 $game 2>/dev/null || fail "the game ended while waiting for $what"
    m=$(brightness "$3" "$4" "$5" "$6")
    awk -v m="${m:-0}" "BEGIN { exit !($7) }" && return 0
    sleep 0.2
  done
  fail "$what did not show (brightness $m)"
}

# draw X Y X Y ...: a right-button stroke through these corners, in thousandths of the window's
# width and height, moved in steps of about 20 px. A slow game reads fewer of the moves, so the
# hand goes slowly and waits at the press and before the release: a move read together with the
# release would come after it and be lost.
draw() {
  local pts=() i x y tx ty dx dy n k
  for ((i = 1; i <= $#; i += 2)); do
    pts+=($((winx + winw * ${!i} / 1000)))
    k=$((i + 1)); pts+=($((winy + winh * ${!k} / 1000)))
  done
  x=${pts[0]}; y=${pts[1]}
  xdotool mousemove "$x" "$y"; sleep 0.2
  xdotool mousedown 3; sleep 0.2
  for ((i = 2; i < ${#pts[@]}; i += 2)); do
    tx=${pts[i]}; ty=${pts[i + 1]}; dx=$((tx - x)); dy=$((ty - y))
    n=$(( (${dx#-} > ${dy#-} ? ${dx#-} : ${dy#-}) / 20 + 1 ))
    for ((k = 1; k <= n; k++)); do
      xdotool mousemove $((x + dx * k / n)) $((y + dy * k / n)); sleep 0.05
    done
    x=$tx; y=$ty
  done
  sleep 0.3
  xdotool mouseup 3
}

# The mana bar (x 12..237 at y 65) starts half full; the page may show it before the game has
# written the player's mana into it.
filled='b > r + 100'
empty='b < r + 80'
wait_for "the HUD's mana" 30 100 65 "$filled"
wait_for "the mana bar at half" 20 160 65 "$empty"
echo "ok: the tutorial started with the spells loaded"

# The spell card: collapsed at the start, opened and closed again by the left button.
card="280 380 720 110"
closed=$(steady_brightness $card)
click 873 26
wait_area "the spell card" 20 $card "m < $closed * 0.7"
shot spell-card
click 873 26
wait_area "the playfield without the card" 20 $card "m > $closed * 0.8"
echo "ok: the spell card opened and closed with the left button"

# A table from its left foot, above the ground line: a platform for 20 mana (50 -> 30).
draw 459 359  459 250  750 250  750 359
wait_line "Gesture Recognized: platform." 1 30 || fail "the platform was not recognized"
wait_for "the mana bar at 30" 20 100 65 "$empty"
[ "$(pixel 60 65 | awk "{ r=\$1; g=\$2; b=\$3; print ($filled) }")" = 1 ] ||
  fail "the platform took more than its mana"
sleep 0.5
shot platform
echo "ok: the platform was recognized and took its mana"

# Three points are too few to be any shape.
x=$((winx + winw / 2)); y=$((winy + winh * 2 / 5))
xdotool mousemove $x $y; sleep 0.2
xdotool mousedown 3; sleep 0.1
xdotool mousemove $((x + 10)) $((y + 5)); sleep 0.05
xdotool mousemove $((x + 20)) $((y + 10)); sleep 0.3
xdotool mouseup 3
wait_line "Gesture not Recognized." 1 30 || fail "a short click-drag was not rejected"
grep -F "Gesture Recognized:" "$dir/out.log" | sed -n '2p' | grep -q . &&
  fail "the click-drag cast a spell: $(grep -F "Gesture Recognized:" "$dir/out.log" | sed -n '2p')"
echo "ok: a short click-drag was not recognized"

# A square from its top-left corner, dropping a crate where it ends, for 15 mana (30 -> 15).
draw 293 195  488 195  488 456  293 456  293 208
wait_line "Gesture Recognized: block." 1 30 || fail "the block was not recognized"
wait_for "the mana bar at 15" 20 60 65 "$empty"
[ "$(pixel 30 65 | awk "{ r=\$1; g=\$2; b=\$3; print ($filled) }")" = 1 ] ||
  fail "the block took more than its mana"
sleep 0.5
shot block
echo "ok: the block was recognized and took its mana"

# The in-game menu shows the same card beside it, and its Exit ends the game.
xdotool mousemove --window "$win" 512 700
xdotool key Escape
wait_page startBack 20
card="240 300 600 250"
closed=$(steady_brightness $card)
click 512 366
wait_area "the menu's spell card" 20 $card "m < $closed * 0.7"
shot in-game-menu
echo "ok: the in-game menu opened its spell card"
xdotool key End; sleep 0.2; xdotool key Return
for _ in $(seq 300); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
kill -0 $game 2>/dev/null && fail "Exit did not end the game"
wait $game; code=$?
game=""
[ $code -eq 0 ] || fail "Exit gave exit code $code"
echo "ok: the menu's Exit ended the game with code 0"
