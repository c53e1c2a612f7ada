#!/usr/bin/env bash
# The real game program, driven as a user would: its configuration dialog is
# answered by clicking, its window appears, SIGTERM ends it with code 0; a
# broken config.lua ends it with the error box and code 1.
set -uo pipefail
binary=$1; rundir=$2; scripts=$3
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }

game=""
fail() { echo "FAIL: $*"; [ -n "$game" ] && kill -9 "$game" 2>/dev/null; exit 1; }

make_run_folder() {
  local dir; dir=$(mktemp -d)
  cp "$rundir/plugins.cfg" "$rundir/resources.cfg" "$rundir/config.lua" "$dir/"
  cp "$rundir/ogre.default.cfg" "$dir/ogre.cfg"
  for sub in scripts media gestures sounds html; do [ -e "$rundir/$sub" ] && ln -s "$rundir/$sub" "$dir/$sub"; done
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

# 2. Cancel -> 0 and no window.
dir=$(make_run_folder)
(cd "$dir" && exec "$binary" >"$dir/out.log" 2>&1) & game=$!
"$scripts/ogre-dialog" cancel 60 || fail "dialog did not appear"
wait $game; code=$?
[ $code -eq 0 ] || fail "cancel gave exit code $code"
echo "ok: cancelling the dialog ended the game with code 0"
rm -rf "$dir"

# 3. Broken config.lua -> status line, error box, 1.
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
grep -q '^status=1, config.lua:' "$dir/out.log" || fail "no status line"
grep -q 'The configuration could not be loaded: config.lua does not define the table "config"' "$dir/out.log" \
  || fail "no clear message"
echo "ok: broken config.lua printed the status line, showed the error box and ended with code 1"
rm -rf "$dir"
