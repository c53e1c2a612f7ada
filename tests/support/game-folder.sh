# Sourced by the end-to-end scripts that run the game program: its run folder, its window and
# screenshots of it.
# game_folder RUNDIR DIR: DIR becomes a run folder of its own (settings files copied, content
# linked), so a test's saved settings and logs never touch the build's.
game_folder() {
  cp "$1/plugins.cfg" "$1/resources.cfg" "$1/config.lua" "$2/"
  cp "$1/ogre.default.cfg" "$2/ogre.cfg"
  local sub
  for sub in scripts media gestures sounds html; do ln -s "$(readlink -f "$1/$sub")" "$2/$sub"; done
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
