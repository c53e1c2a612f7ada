#!/usr/bin/env bash
# The real game program, played only with keys sent as a person would type them: it starts the
# tutorial level, D is held down (and Space pressed once on the way), and the game must say on
# its console that the level is won. Run with an audio driver that does not exist, the game
# must say so once and play on.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/game-folder.sh"
binary=$1; rundir=$2; scripts=$3
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }

game=""
dir=$(mktemp -d)
finish() { xdotool keyup d 2>/dev/null; [ -n "$game" ] && kill -9 "$game" 2>/dev/null; rm -rf "$dir"; }
trap finish EXIT
fail() {
  echo "FAIL: $*"; tail -30 "$dir/out.log"
  echo "--- Ogre.log (pages shown, input):"; grep -E "Web view on screen|OIS|input" "$dir/Ogre.log" 2>/dev/null | tail -10
  exit 1
}

game_folder "$rundir" "$dir"

(cd "$dir" && exec "$binary" tutorial >"$dir/out.log" 2>&1) & game=$!
"$scripts/ogre-dialog" accept 60 || fail "dialog did not appear"
win=""
win=$(game_window) || fail "game window did not appear"
for _ in $(seq 300); do grep -q "GameSession : tutorial started" "$dir/out.log" && break; sleep 0.2; done
grep -q "GameSession : tutorial started" "$dir/out.log" || fail "the tutorial did not start"

# Keys go where the pointer is (no window manager here to give the window the focus).
xdotool mousemove --window "$win" 200 200 || fail "could not move the pointer into the window"
xdotool keydown d
pressed_space=no
for i in $(seq 600); do
  grep -q "ON_WON" "$dir/out.log" && break
  kill -0 $game 2>/dev/null || fail "the game ended while playing"
  # A jump every second: whatever the frame rate, one comes where a step must be jumped.
  if [ $((i % 5)) -eq 0 ]; then xdotool key space; pressed_space=yes; fi
  sleep 0.2
done
xdotool keyup d
grep -q "Lumbra::FrameEvent::ON_WON : tutorial is won" "$dir/out.log" || fail "holding D did not win the tutorial"
echo "ok: holding D (and a jump on the way) won the tutorial"
grep -q "Lumbra::FrameEvent::ON_WON : tutorial is won" "$dir/Tarvok.log" ||
  fail "the run folder's Tarvok.log does not hold the console's lines"
echo "ok: the console's lines are in the run folder's Tarvok.log"
if [ "${SDL_AUDIODRIVER:-}" = no-audio-here ]; then
  grep -q "FMOD error! (1) " "$dir/out.log" || fail "no word that the audio output could not be opened"
  echo "ok: played without any audio output"
fi

kill -TERM $game
wait $game; code=$?
game=""
[ $code -eq 0 ] || fail "SIGTERM after the win gave exit code $code"
echo "ok: the game ended cleanly after the win"
