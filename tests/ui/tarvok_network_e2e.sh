#!/usr/bin/env bash
# Two real game programs on one screen, each in a run folder of its own, playing a two-player
# game over the loopback network: the host opens its lobby, the joiner finds it and joins, both
# get ready, the host starts the tutorial, a chat line goes each way, each side sees the other
# player walk, the host runs to the finish while the closed blocks travel to the other side, the
# result reaches both; then a second game from the same lobbies, won by the joiner, which starts
# with nothing kept from the first; and a third game whose host is killed, which ends the game on
# the joiner's side with a page of its own.
# Screenshots of both windows land in $4 when given.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/game-folder.sh"
binary=$1; rundir=$2; scripts=$3; shots=${4:-}
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }

host="" joiner="" hostWin="" joinWin=""
hostDir=$(mktemp -d); joinDir=$(mktemp -d)
finish() {
  xdotool keyup d 2>/dev/null
  [ -n "$host" ] && kill -9 "$host" 2>/dev/null
  [ -n "$joiner" ] && kill -9 "$joiner" 2>/dev/null
  rm -rf "$hostDir" "$joinDir"
}
trap finish EXIT
both_shots() { # NAME
  [ -n "$shots" ] || return 0
  # A window is captured from the screen: the other one must not cover it.
  [ -n "$hostWin" ] && xdotool windowraise "$hostWin" && sleep 0.3 &&
    import -window "$hostWin" "$shots/host-$1.png" 2>/dev/null
  [ -n "$joinWin" ] && xdotool windowraise "$joinWin" && sleep 0.3 &&
    import -window "$joinWin" "$shots/joiner-$1.png" 2>/dev/null
  true
}
fail() {
  echo "FAIL: $*"
  echo "--- host"; tail -25 "$hostDir/out.log"
  echo "--- joiner"; tail -25 "$joinDir/out.log"
  both_shots failure
  exit 1
}

game_folder "$rundir" "$hostDir"
game_folder "$rundir" "$joinDir"

# One at a time, so that each answer goes to its own program's dialog, and the joiner only once
# the host is up: a game that starts takes the pointer into its window (its mouse input warps it
# there), which would move a click meant for the joiner's dialog onto the host's window.
(cd "$hostDir" && exec "$binary" >"$hostDir/out.log" 2>&1) & host=$!
"$scripts/ogre-dialog" accept 60 || fail "the host's dialog did not appear"
hostWin=$(game_window) || fail "the host's window did not appear"

# Both programs, or the one still meant to run.
alive() {
  { [ -z "$host" ] || kill -0 "$host" 2>/dev/null; } &&
    { [ -z "$joiner" ] || kill -0 "$joiner" 2>/dev/null; }
}
use() { # WINDOW
  xdotool windowraise "$1"; xdotool windowfocus --sync "$1" 2>/dev/null; sleep 0.3
}
click() { # WINDOW X Y
  use "$1"
  xdotool mousemove --window "$1" "$2" "$3"; sleep 0.2
  xdotool mousedown 1; sleep 0.15; xdotool mouseup 1
}
# wait_line DIR TEXT TIMEOUT: until DIR's console holds TEXT.
wait_line() {
  local deadline=$((SECONDS + $3))
  while [ $SECONDS -lt $deadline ]; do
    grep -q -F -- "$2" "$1/out.log" && return 0
    alive || return 1
    sleep 0.2
  done
  return 1
}
# wait_count DIR TEXT COUNT TIMEOUT: until DIR's console holds TEXT COUNT times.
wait_count() {
  local deadline=$((SECONDS + $4))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(grep -c -F -- "$2" "$1/out.log")" -ge "$3" ] && return 0
    alive || return 1
    sleep 0.2
  done
  return 1
}
# wait_page DIR VIEW TIMEOUT: until VIEW is the page last logged as on screen in DIR.
wait_page() {
  local deadline=$((SECONDS + $3))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(grep "Web view on screen: " "$1/Ogre.log" 2>/dev/null | tail -n1 | sed 's/.*: //')" = "$2" ] &&
      { sleep 0.3; return 0; }
    alive || return 1
    sleep 0.1
  done
  return 1
}
say() { # WINDOW LINE: a chat line typed into the game page
  use "$1"
  xdotool key y; sleep 0.5
  xdotool type --delay 60 "$2"; sleep 0.3
  xdotool key Return
}

wait_page "$hostDir" start 60 || fail "the host's start menu did not appear"
(cd "$joinDir" && exec "$binary" >"$joinDir/out.log" 2>&1) & joiner=$!
"$scripts/ogre-dialog" accept 60 || fail "the joiner's dialog did not appear"
for _ in $(seq 300); do
  joinWin=$(xdotool search --onlyvisible --name '^OGRE Render Window$' 2>/dev/null |
            grep -vx "$hostWin" | head -n1)
  [ -n "$joinWin" ] && break
  sleep 0.2
done
[ -n "$joinWin" ] || fail "the joiner's window did not appear"
# Both open on the same spot: the joiner's goes down and right, and each is raised and given
# the keyboard before it is used.
xdotool windowmove "$joinWin" 256 256
wait_page "$joinDir" start 60 || fail "the joiner's start menu did not appear"

click "$hostWin" 512 341
wait_page "$hostDir" startCreateMultiPlayer 20 || fail "the host lobby did not open"
wait_line "$hostDir" "GameServer started" 10 || fail "the host's server did not start"
click "$joinWin" 512 392
wait_page "$joinDir" startJoinMultiPlayer 20 || fail "the join lobby did not open"
wait_line "$joinDir" "Got pong from 127.0.0.1" 20 || fail "the joiner did not find the host"
sleep 0.5
both_shots lobbies
echo "ok: the joiner found the host"

# The first server entry.
click "$joinWin" 362 319
wait_line "$joinDir" "ID_CONNECTION_REQUEST_ACCEPTED" 20 || fail "the joiner did not connect"
wait_line "$hostDir" "ID_NEW_INCOMING_CONNECTION" 20 || fail "the host did not see the joiner"
echo "ok: the joiner joined"

click "$joinWin" 364 521
wait_line "$hostDir" "We got a ready event" 20 || fail "the joiner's ready did not reach the host"
# The tutorial, then ready.
click "$hostWin" 362 396
sleep 0.3
click "$hostWin" 315 536
wait_line "$joinDir" "We got a ready event" 20 || fail "the host's ready did not reach the joiner"
wait_line "$hostDir" "enableStart();" 10 || fail "the host's start was not enabled"
both_shots ready
click "$hostWin" 707 536
wait_line "$hostDir" "GameSession : tutorial started" 90 || fail "the host's game did not start"
wait_line "$joinDir" "GameSession : tutorial started" 90 || fail "the joiner's game did not start"
wait_page "$hostDir" game 30 || fail "the host's game page did not appear"
wait_page "$joinDir" game 30 || fail "the joiner's game page did not appear"
sleep 1
both_shots game
echo "ok: the host started the tutorial on both sides"

say "$hostWin" "hello from the host"
wait_line "$joinDir" "Chat from the other player: hello from the host" 20 ||
  fail "the host's chat line did not reach the joiner"
say "$joinWin" "it's the joiner"
wait_line "$hostDir" "Chat from the other player: it's the joiner" 20 ||
  fail "the joiner's chat line did not reach the host"
echo "ok: a chat line went each way"

# run WINDOW DIR LINE TIMEOUT [COUNT]: holds D in WINDOW until DIR's console holds LINE (COUNT
# times).
run() {
  use "$1"
  xdotool mousemove --window "$1" 900 700
  xdotool keydown d
  wait_count "$2" "$3" "${5:-1}" "$4"; local reached=$?
  xdotool keyup d
  return $reached
}
# The first block closes behind both players as the level starts: both are in the next one.
wait_line "$joinDir" "Network got closed event" 30 || fail "the joiner did not close a block"
wait_line "$hostDir" "New lastReceivedBlock:" 20 || fail "the joiner's block did not reach the host"
echo "ok: the joiner's first closed block reached the host"
wait_line "$hostDir" "Start sending player updates" 20 || fail "the host sends no player updates"
wait_line "$joinDir" "Start sending player updates" 20 || fail "the joiner sends no player updates"
# Each side's console names where the other player is whenever it has come 200 further.
moved="The other player is at x "
wait_line "$joinDir" "$moved" 20 || fail "the host's player updates did not reach the joiner"
wait_line "$hostDir" "$moved" 20 || fail "the joiner's player updates did not reach the host"
run "$hostWin" "$joinDir" "$moved" 30 3 || fail "the joiner did not see the host's player walk"
both_shots host-walked
echo "ok: the joiner saw the host's player walk"
run "$joinWin" "$hostDir" "$moved" 30 3 || fail "the host did not see the joiner's player walk"
echo "ok: the host saw the joiner's player walk"
run "$hostWin" "$hostDir" "WOHOOOO gewonnen!" 240 || fail "the host did not reach the finish"
wait_line "$joinDir" "New lastReceivedBlock:" 20 || fail "the host's blocks did not reach the joiner"
wait_line "$joinDir" "BAHAA verloren!" 20 || fail "the host's victory did not reach the joiner"
sleep 1
both_shots result
echo "ok: the host won, the joiner lost"

# next_game N: both from their result pages back to the start menu, and game N started from the
# host's lobby, which still has both players ready. mark is where the joiner's console stood
# before it: what it was sent before must not count in the next game.
next_game() {
  local window dir
  for window in "$hostWin" "$joinWin"; do
    dir=$hostDir; [ "$window" = "$joinWin" ] && dir=$joinDir
    use "$window"
    xdotool key Return
    wait_page "$dir" start 20 || fail "a result page did not lead to the start menu ($dir)"
  done
  click "$hostWin" 512 341
  wait_page "$hostDir" startCreateMultiPlayer 20 || fail "the host lobby did not open for game $1"
  mark=$(wc -l <"$joinDir/out.log")
  click "$hostWin" 707 536
  wait_count "$hostDir" "GameSession : tutorial started" "$1" 90 ||
    fail "the host's game $1 did not start"
  wait_count "$joinDir" "GameSession : tutorial started" "$1" 90 ||
    fail "the joiner's game $1 did not start"
  wait_page "$joinDir" game 30 || fail "the joiner's page of game $1 did not appear"
}
next_game 2
echo "ok: a second game started from the lobby"
run "$joinWin" "$joinDir" "WOHOOOO gewonnen!" 240 || fail "the joiner did not reach the finish"
wait_count "$hostDir" "BAHAA verloren!" 1 20 || fail "the joiner's victory did not reach the host"
# Each block the host sent for this game is applied once, when it arrives or when its block
# loads, whichever comes later; a block kept from the first game would be applied as well.
applied=$(tail -n +$((mark + 1)) "$joinDir/out.log" | grep -c -F "Deserialize stream:")
sent=$(tail -n +$((mark + 1)) "$joinDir/out.log" | grep -c -F "New lastReceivedBlock:")
[ "$applied" -le "$sent" ] ||
  fail "the joiner applied $applied block states in the second game but was sent $sent"
sleep 1
both_shots second-result
echo "ok: the joiner won the second game, the host lost it"

# A third game, whose host is killed in the middle of it: the joiner's game ends with a page
# that says so, once the connection times out, and the joiner's menus still answer.
next_game 3
for _ in $(seq 100); do
  tail -n +$((mark + 1)) "$joinDir/out.log" | grep -q -F "Start sending player updates" && break
  sleep 0.2
done
tail -n +$((mark + 1)) "$joinDir/out.log" | grep -q -F "Start sending player updates" ||
  fail "the third game sends no player updates"
kill -9 "$host"; wait "$host" 2>/dev/null; host=""; hostWin=""
wait_line "$joinDir" "The other player has left" 60 || fail "the joiner was not told the host is gone"
grep -q "ID_CONNECTION_LOST" "$joinDir/out.log" || fail "the host's end was not a lost connection"
[ "$(grep -c -E "WOHOOOO gewonnen|BAHAA verloren" "$joinDir/out.log")" -eq 2 ] ||
  fail "the joiner's third game was decided by a result"
sleep 1
both_shots host-killed
use "$joinWin"
xdotool key Return
wait_page "$joinDir" start 20 || fail "the joiner's page did not lead back to the start menu"
echo "ok: the host was killed in the third game and the joiner's game ended with a page of its own"

# The joiner's start menu Exit still ends it cleanly.
click "$joinWin" 512 553
for _ in $(seq 100); do kill -0 "$joiner" 2>/dev/null || break; sleep 0.1; done
kill -0 "$joiner" 2>/dev/null && fail "Exit did not end the joiner"
wait "$joiner"; code=$?
joiner=""
[ $code -eq 0 ] || fail "the joiner's Exit gave exit code $code"
echo "ok: the joiner's Exit ended it with code 0"
exit 0
