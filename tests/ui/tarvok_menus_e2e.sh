#!/usr/bin/env bash
# The real game program from its start menu, played only with the mouse and keys as a new
# player would: the lobbies, the editor menu and the options opened and left; Single player, the
# tutorial, a crystal collected (the HUD's mana bar grows), the finish (the victory panel), back
# to the start menu, the tutorial again by keyboard, the in-game menu and back, a chat line, F2 to
# the start menu, the thorn pass run into its three cursed hearts (the defeat panel), back to the
# start menu, and its Exit, which must end the game with code 0.
# Screenshots of every page land in $4 when given.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/game-folder.sh"
binary=$1; rundir=$2; scripts=$3; shots=${4:-}
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }

game=""
win=""
dir=$(mktemp -d)
finish() { xdotool keyup d 2>/dev/null; [ -n "$game" ] && kill -9 "$game" 2>/dev/null; rm -rf "$dir"; }
trap finish EXIT
fail() { echo "FAIL: $*"; tail -30 "$dir/out.log"; [ -n "$shots" ] && shot "failure"; exit 1; }

game_folder "$rundir" "$dir"

(cd "$dir" && exec "$binary" >"$dir/out.log" 2>&1) & game=$!
"$scripts/ogre-dialog" accept 60 || fail "dialog did not appear"
win=$(game_window) || fail "game window did not appear"

wait_page start 60
shot start-menu
echo "ok: the start menu appeared"

# Each other page of the start menu opens on a click and Escape leads back.
for page in "startCreateMultiPlayer 341 host-lobby" "startJoinMultiPlayer 392 join-lobby" \
            "menuEditor 443 editor-menu" "startOptions 495 options"; do
  set -- $page
  click 512 "$2"
  wait_page "$1" 20
  shot "$3"
  xdotool key Escape
  wait_page start 20
done
echo "ok: the lobbies, the editor menu and the options open and lead back"

# A list entry is there once its row holds text (a blank row is one colour).
wait_entry() { # Y
  local deadline=$((SECONDS + 20)) sd
  while [ $SECONDS -lt $deadline ]; do
    sd=$(import -window "$win" -crop "300x24+362+$(($1 - 12))" -colorspace gray -format '%[fx:standard_deviation]' info: 2>/dev/null)
    awk -v s="${sd:-0}" 'BEGIN { exit !(s > 0.02) }' && return 0
    sleep 0.2
  done
  fail "no level entry at y $1"
}
click 512 289
wait_page startSinglePlayer 20
wait_entry 422
shot level-choice
click 512 422
wait_line "GameSession : tutorial started" 1 60 || fail "choosing the tutorial did not start it"
# The mana bar (x 12..237 at y 65) is half full at the start: at 65 % it is empty.
wait_for "the HUD" 20 100 65 'b > r + 60'
# The page may show its bar before the game has written the player's mana into it.
wait_for "the mana bar at half" 10 160 65 'b <= r + 60'
sleep 0.5
shot game
echo "ok: the tutorial started with the HUD showing"

xdotool mousemove --window "$win" 900 700
xdotool keydown d
# The crystal lies on the way to the finish; a busy machine runs the game slowly.
collected=no
for _ in $(seq 900); do
  if [ $collected = no ] && [ "$(pixel 160 65 | awk '{ print ($3 > $1 + 60) }')" = 1 ]; then
    collected=yes; shot crystal-collected
  fi
  grep -q "WOHOOOO gewonnen!" "$dir/out.log" && break
  kill -0 $game 2>/dev/null || fail "the game ended while playing"
  sleep 0.2
done
xdotool keyup d
grep -q "WOHOOOO gewonnen!" "$dir/out.log" || fail "the finish was not reached"
sleep 1
shot victory
[ "$(pixel 160 65 | awk '{ print ($3 > $1 + 60) }')" = 1 ] || fail "the mana bar did not grow on the way"
echo "ok: the crystal filled the mana bar and the finish showed the victory"

xdotool key Return
wait_page start 20
shot start-menu-again
xdotool key Home; sleep 0.2; xdotool key Return
wait_page startSinglePlayer 20
wait_entry 422
xdotool key Home; sleep 0.2; xdotool key Down; sleep 0.2; xdotool key Down; sleep 0.2; xdotool key Return
wait_line "GameSession : tutorial started" 2 60 || fail "the keyboard did not start the tutorial again"
grep -q "GameSession : tutorial ended" "$dir/out.log" || fail "the first game was not ended"
echo "ok: playing again works (keyboard only)"
sleep 1

xdotool key Escape
wait_page startBack 20
shot in-game-menu
xdotool key Return
wait_page game 20
xdotool key y; sleep 0.5
xdotool type --delay 60 "hello </script> 'x'"; sleep 0.3
shot chat-typing
xdotool key Return
wait_line "chatMessagehello </script> 'x'" 1 10 || fail "the chat line did not arrive"
sleep 0.5
shot chat
echo "ok: a chat line was typed and sent"

xdotool key F2
wait_page start 20
click 512 289
wait_page startSinglePlayer 20
wait_entry 376
click 512 376
wait_line "GameSession : thornpass started" 1 60 || fail "choosing the thorn pass did not start it"
xdotool mousemove --window "$win" 900 700
xdotool keydown d
lost=yes
wait_line "BAHAA verloren!" 1 180 || lost=no
xdotool keyup d
[ $lost = yes ] || fail "running into the three cursed hearts did not lose the game"
sleep 1
shot defeat
echo "ok: three lives lost showed the defeat"
xdotool key Return
wait_page start 20

# The start menu's Exit.
click 512 553
for _ in $(seq 100); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
kill -0 $game 2>/dev/null && fail "Exit did not end the game"
wait $game; code=$?
game=""
[ $code -eq 0 ] || fail "Exit gave exit code $code"
echo "ok: the menu's Exit ended the game with code 0"
