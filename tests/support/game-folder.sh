# Sourced by the end-to-end scripts that run the game program: its run folder, its window and
# screenshots of it.
# game_folder RUNDIR DIR: DIR becomes a run folder of its own (settings files copied, content
# linked), so a test's saved settings and logs never touch the build's.
game_folder() {
  cp "$1/plugins.cfg" "$1/resources.cfg" "$1/config.lua" "$2/"
  # Tests stay on this machine: a search for hosts pings the loopback network only.
  cat >>"$2/config.lua" <<'LUA'
local makeConfig = config.make
function config.make()
    local result = makeConfig()
    getConfig():define("NETWORK_BROADCAST_ADDRESS", "127.255.255.255")
    return result
end
LUA
  cp "$1/ogre.default.cfg" "$2/ogre.cfg"
  local sub
  for sub in scripts media gestures spells sounds html; do ln -s "$(readlink -f "$1/$sub")" "$2/$sub"; done
}
# game_window: prints the game window's id once it is on screen; false after 60 s.
game_window() {
  local w
  for _ in $(seq 300); do
    w=$(xdotool search --onlyvisible --name '^OGRE Render Window$' 2>/dev/null | head -n1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.2
  done
  return 1
}
# shot NAME: a screenshot of the game window ($win) as $shots/NAME.png, when both are set.
shot() { [ -n "${shots:-}" ] && [ -n "${win:-}" ] && import -window "$win" "$shots/$1.png" 2>/dev/null; true; }

# The helpers below act on the game the sourcing script started: its window ($win), process
# ($game) and run folder ($dir), and end the test through its fail().

# Window pixels, 0-255 "r g b", at x y.
pixel() {
  import -window "$win" -crop "1x1+$1+$2" txt:- 2>/dev/null |
    sed -n 's/.*srgba\?(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n1
}
# wait_for WHAT TIMEOUT X Y TEST: TEST is an awk condition on r, g, b.
wait_for() {
  local what=$1 deadline=$((SECONDS + $2)) x=$3 y=$4 cond=$5 p
  while [ $SECONDS -lt $deadline ]; do
    kill -0 $game 2>/dev/null || fail "the game ended while waiting for $what"
    p=$(pixel "$x" "$y")
    [ -n "$p" ] && echo "$p" | awk "{ r=\$1; g=\$2; b=\$3; exit !($cond) }" && return 0
    sleep 0.2
  done
  fail "$what did not appear (pixel at $x,$y: $(pixel "$x" "$y"))"
}
# A left click as a hand makes it, at window pixels x y: pointer there, press, a moment, release.
click() {
  xdotool mousemove --window "$win" "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.15; xdotool mouseup 1
}
# wait_line TEXT COUNT TIMEOUT: until the console holds TEXT COUNT times; false after TIMEOUT s.
wait_line() {
  local deadline=$((SECONDS + $3))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(grep -c -F -- "$1" "$dir/out.log")" -ge "$2" ] && return 0
    kill -0 $game 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
# wait_page VIEW TIMEOUT: until the next time VIEW reaches the screen (the game logs each page as
# it does); the line last waited for is kept in $shown.
shown=0
wait_page() {
  local deadline=$((SECONDS + $2)) n
  while [ $SECONDS -lt $deadline ]; do
    kill -0 $game 2>/dev/null || fail "the game ended while waiting for the page $1"
    n=$(grep -n "Web view on screen: $1\$" "$dir/Ogre.log" 2>/dev/null | cut -d: -f1 | tail -n1)
    if [ -n "$n" ] && [ "$n" -gt "$shown" ]; then shown=$n; sleep 0.3; return 0; fi
    sleep 0.1
  done
  fail "the page $1 did not appear"
}
