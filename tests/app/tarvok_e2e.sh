#!/usr/bin/env bash
# The real game program, driven as a user would: its configuration dialog is
# answered, its window appears, SIGTERM and the window's close button end it
# with code 0; a broken config.lua ends it with the error box and code 1; a
# script that never ends, an open dialog or an open error box do not keep a
# quit signal from ending it.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/game-folder.sh"
binary=$1; rundir=$2; scripts=$3; close_window=$4
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }

game=""
fail() { echo "FAIL: $*"; [ -n "$game" ] && kill -9 "$game" 2>/dev/null; exit 1; }

make_run_folder() {
  local dir; dir=$(mktemp -d)
  game_folder "$rundir" "$dir"
  echo "$dir"
}

wait_window() { # name timeout
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 && return 0
    sleep 0.2
  done
  return 1
}

# 1. Accept, window, SIGTERM -> 0.
dir=$(make_run_folder)
(cd "$dir" && exec "$binary" >"$dir/out.log" 2>&1) & game=$!
"$scripts/ogre-dialog" accept 60 || fail "dialog did not appear"
wait_window '^OGRE Render Window$' 60 >/dev/null || fail "game window did not appear"
sleep 1
kill -TERM $game
wait $game; code=$?
[ $code -eq 0 ] || { tail -20 "$dir/out.log"; fail "SIGTERM gave exit code $code"; }
echo "ok: window opened, SIGTERM ended the game with code 0"
rm -rf "$dir"

# 2. The window's close button -> 0. A window manager, which is what puts the
# button there, interns WM_DELETE_WINDOW when it starts; Ogre only uses the atom
# if it exists when the window is made, so do what the manager would.
xprop -root -f _TARVOK_WM 32a -set _TARVOK_WM WM_DELETE_WINDOW || fail "could not intern WM_DELETE_WINDOW"
dir=$(make_run_folder)
(cd "$dir" && exec "$binary" >"$dir/out.log" 2>&1) & game=$!
"$scripts/ogre-dialog" accept 60 || fail "dialog did not appear"
win=$(wait_window '^OGRE Render Window$' 60) || fail "game window did not appear"
sleep 1
"$close_window" "$win" || fail "could not ask the window to close"
for _ in $(seq 100); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
kill -0 $game 2>/dev/null && fail "the close button did not end the game"
wait $game; code=$?
[ $code -eq 0 ] || { tail -20 "$dir/out.log"; fail "the close button gave exit code $code"; }
echo "ok: the window's close button ended the game with code 0"
rm -rf "$dir"

# 3. Cancel -> 0 and no window.
dir=$(make_run_folder)
(cd "$dir" && exec "$binary" >"$dir/out.log" 2>&1) & game=$!
"$scripts/ogre-dialog" cancel 60 || fail "dialog did not appear"
wait $game; code=$?
[ $code -eq 0 ] || fail "cancel gave exit code $code"
echo "ok: cancelling the dialog ended the game with code 0"
rm -rf "$dir"

# 4. Broken config.lua -> status line, error box with the Lua error first, 1.
dir=$(make_run_folder)
printf 'config = {\nfunction config.make() return 0 end\n' >"$dir/config.lua"
(cd "$dir" && exec "$binary" >"$dir/out.log" 2>&1) & game=$!
"$scripts/ogre-dialog" accept 60 || fail "dialog did not appear"
box=$(wait_window '^An exception has occured!$' 60) || { tail -20 "$dir/out.log"; fail "no error box"; }
sleep 0.5
timeout 10 xdotool windowfocus --sync "$box" key Return || fail "could not answer the error box"
for _ in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.2; done
kill -0 $game 2>/dev/null && fail "the error box did not close on Return"
wait $game; code=$?
[ $code -eq 1 ] || fail "broken config.lua gave exit code $code"
grep -q "^status=1, config.lua:2: '(' expected near 'config'" "$dir/out.log" || fail "no status line"
grep -A1 '^An exception has occured!$' "$dir/out.log" | grep -q "^config.lua:2: '(' expected near 'config'" \
  || { cat "$dir/out.log"; fail "the error box does not start with the Lua error"; }
echo "ok: broken config.lua printed the status line, showed the error box and ended with code 1"
rm -rf "$dir"

# 5. Quit signals while the game is stuck: in config.lua, in a content file, in
# the configuration dialog and in the error box. Each case: what to break, the
# signal, the exit code and the line expected.
stuck() { # setup signal expected-code expected-line waits-for
  local setup=$1 signal=$2 expected=$3 line=$4 waits=$5
  dir=$(make_run_folder)
  eval "$setup"
  (cd "$dir" && exec "$binary" >"$dir/out.log" 2>&1) & game=$!
  case $waits in
    dialog) wait_window '^Rendering Settings$' 60 >/dev/null || fail "$signal: no dialog" ;;
    box) "$scripts/ogre-dialog" accept 60 || fail "dialog did not appear"
         wait_window '^An exception has occured!$' 60 >/dev/null || fail "$signal: no error box" ;;
    script) "$scripts/ogre-dialog" accept 60 || fail "dialog did not appear"; sleep 2 ;;
  esac
  kill -"$signal" $game
  for _ in $(seq 100); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
  kill -0 $game 2>/dev/null && { tail -5 "$dir/out.log"; fail "$signal did not end the game stuck in $waits ($setup)"; }
  wait $game; code=$?
  [ $code -eq "$expected" ] || { tail -5 "$dir/out.log"; fail "$signal gave $code, not $expected ($setup)"; }
  grep -q -- "$line" "$dir/out.log" || { cat "$dir/out.log"; fail "no line '$line' ($setup)"; }
  echo "ok: $signal ended the game stuck in $waits with code $code"
  rm -rf "$dir"
}
loop_in_config='printf "config = {}\nfunction config.make()\n  while true do end\nend\n" >"$dir/config.lua"'
loop_in_content='rm "$dir/scripts"; mkdir -p "$dir/scripts/gameobjects"; printf "x = 1\nwhile true do end\n" >"$dir/scripts/gameobjects/loop.lua"'
stuck "$loop_in_config" INT 0 '^status=1, config.lua:3: interrupted: the game is quitting' script
stuck "$loop_in_content" TERM 0 '^status=1, scripts/gameobjects/loop.lua:2: interrupted: the game is quitting' script
stuck ":" TERM 0 'Quit requested while a dialog was open' dialog
stuck 'printf "x = 1\n" >"$dir/config.lua"' TERM 1 'Quit requested while a dialog was open' box
