#!/usr/bin/env bash
# The real game program with SDL's disk audio driver, played with keys: a jump and a staff
# swing, then the tutorial walked through (footsteps) collecting a heart and a crystal; then the thorn pass run
# into its cursed hearts (hurt, a new start, death) after standing still a while (the music's
# opening). What the game mixed is read back and the effects the game must have played are found
# in it by their waveforms. Screenshots of the particle effects land in $5 when given.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/game-folder.sh"
binary=$1; rundir=$2; scripts=$3; matcher=$4; shots=${5:-}
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }

game=""
win=""
dir=$(mktemp -d)
finish() { xdotool keyup d 2>/dev/null; [ -n "$game" ] && kill -9 "$game" 2>/dev/null; rm -rf "$dir"; }
trap finish EXIT
fail() { echo "FAIL: $*"; tail -30 "$dir/out.log"; exit 1; }

game_folder "$rundir" "$dir"
sounds=$(readlink -f "$rundir/sounds")

# wait_line TEXT TIMEOUT: until the console holds TEXT; false after TIMEOUT s.
wait_line() {
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    grep -q -F -- "$1" "$dir/out.log" && return 0
    kill -0 $game 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
# play LEVEL: starts the game on LEVEL with the disk driver writing to $dir/LEVEL.raw.
play() {
  (cd "$dir" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/$1.raw" exec "$binary" "$1" >"$dir/out.log" 2>&1) &
  game=$!
  "$scripts/ogre-dialog" accept 60 || fail "dialog did not appear"
  win=$(game_window) || fail "game window did not appear"
  wait_line "GameSession : $1 started" 60 || fail "$1 did not start"
  grep -q "FMOD error" "$dir/out.log" && fail "sound errors with the disk driver: $(grep 'FMOD error' "$dir/out.log" | head -3)"
  # Keys go where the pointer is (no window manager here to give the window the focus).
  xdotool mousemove --window "$win" 900 700
}
# wait_audio CAPTURE SECONDS: until SECONDS more of sound have been mixed into CAPTURE. The disk
# driver mixes in real time only on an idle machine; on a busy one it falls behind the clock.
wait_audio() {
  local file="$dir/$1.raw" target deadline=$((SECONDS + 60))
  target=$(( $(stat -c %s "$file") + $2 * 176400 ))
  while [ "$(stat -c %s "$file")" -lt $target ]; do
    [ $SECONDS -lt $deadline ] || fail "the game stopped mixing sound"
    sleep 0.1
  done
}
stop() {
  xdotool keyup d
  kill -TERM $game; wait $game; game=""
}
# expect CAPTURE "NAME MIN" ...: each NAME is found at least MIN times in CAPTURE. Names are
# looked for in the order given, each found sound taken out before the next (sounds that start
# together, such as a hurt, its pickup and the new start, are then told apart).
expect() {
  local capture=$1 names=() result line count
  shift
  for want in "$@"; do names+=("${want% *}"); done
  result=$("$matcher" --peel "$dir/$capture.raw" "$sounds" "${names[@]}") || fail "the matcher failed on $capture"
  echo "$result" | head -n1
  for want in "$@"; do
    line=$(echo "$result" | grep "^${want% *}: ")
    count=$(echo "$line" | awk '{ print $2 }')
    [ "${count:-0}" -ge "${want#* }" ] || fail "${want% *} was heard ${count:-0} times in $capture, expected at least ${want#* } ($line)"
    echo "ok: $line"
  done
}

play tutorial
sleep 0.4
shot spawn
# A jump and a swing standing still, where nothing else sounds over them; then the walk.
sleep 0.2
xdotool key space
wait_audio tutorial 1
xdotool key Return
wait_audio tutorial 1
xdotool keydown d
for _ in $(seq 200); do
  grep -q "ON_WON" "$dir/out.log" && break
  kill -0 $game 2>/dev/null || fail "the game ended while playing the tutorial"
  [ -z "${sparkled:-}" ] && grep -q "OgreLevel::loadNextBlock : loading block nr 2" "$dir/out.log" && { shot sparkles; sparkled=yes; }
  sleep 0.2
done
grep -q "ON_WON" "$dir/out.log" || fail "holding D did not win the tutorial"
stop
expect tutorial "Boing 1" "Woosh 1" "Footstep2 3" "Mana 1" "Health2 1"

play thornpass
# Standing still first: the music's opening bars, with nothing else over them.
wait_audio thornpass 6
xdotool keydown d
lost=yes
wait_line "BAHAA verloren!" 120 || lost=no
[ $lost = yes ] || fail "running into the three cursed hearts did not lose the game"
wait_audio thornpass 3
stop
expect thornpass "Background1@5 1" "Health2 3" "Spawn 2" "Hurt 2" "Dead 1"
echo "ok: the game's sounds were mixed where the game played them"
