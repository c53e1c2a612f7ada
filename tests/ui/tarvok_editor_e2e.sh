#!/usr/bin/env bash
# A designer's session in the real game program on the tutorial, driven as a person would: walk
# until the crate is in view, open the entity editor from the in-game menu, pick the crate in the
# level, type a scale into its file, save (the crates of the running level are rebuilt and the
# stage shows the new kind), reload it, try to save to a path outside the content folders
# (refused, said in the page), and go back to the game, where the crate stands bigger. The game
# runs on a copy of the content scripts. Screenshots land in $4 when given.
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
# Saves go to this copy, never to the build's content.
rm "$dir/scripts"
cp -rL "$rundir/scripts" "$dir/scripts"
crate="$dir/scripts/gameobjects/crate.lua"
[ -n "$shots" ] && mkdir -p "$shots"

(cd "$dir" && exec "$binary" tutorial >"$dir/out.log" 2>&1) & game=$!
"$scripts/ogre-dialog" accept 60 || fail "dialog did not appear"
win=$(game_window) || fail "game window did not appear"
wait_line "Gesture from" 1 90 || fail "the level did not start"
wait_page game 60
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || fail "the window is ${WIDTH}x$HEIGHT, not 1024x768"

# Where the crate stands in the window, as "W H X Y" of the largest patch of its boards' colour
# (thin things such as the staff are worn away, the boards grown together); empty while it is not
# in view.
crate_box() {
  import -window "$win" "$dir/view.png" 2>/dev/null || return 0
  convert "$dir/view.png" -crop 1024x220+0+220 +repage -fuzz 7% -fill white \
    -opaque 'rgb(156,104,56)' -fill black +opaque white \
    -morphology Erode Square:1 -morphology Dilate Square:4 \
    -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null |
    awk '$NF == "srgb(255,255,255)" && $4 > 2000 { print $4, $2 }' | sort -n | tail -n1 |
    sed -n 's/^[0-9]* \([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p'
}

# Mean brightness 0-1 of a window area: W H X Y.
brightness() {
  import -window "$win" -crop "$1x$2+$3+$4" -colorspace gray -format '%[fx:mean]' info: 2>/dev/null
}

# Walk right in short steps until the crate is well inside the window.
xdotool mousemove --window "$win" 600 650
box=""
for _ in $(seq 60); do
  box=$(crate_box)
  if [ -n "$box" ]; then
    read -r bw bh bx by <<<"$box"
    [ "$bx" -lt 800 ] && break
  fi
  xdotool keydown d; sleep 0.25; xdotool keyup d; sleep 0.4
  echo "walking: ${box:-no crate yet}"
done
[ -n "$box" ] && [ "$bx" -lt 800 ] || fail "the crate did not come into view"
cx=$((bx + bw / 2)); cy=$((220 + by + bh / 2))
before_width=$bw
sleep 1
shot 1-level-before
echo "ok: the crate is in view at $cx,$cy (${bw}x$bh)"

# The in-game menu, its Editor, the entity editor.
xdotool key Escape
wait_page startBack 20
xdotool key Home Down Down Return
wait_page menuEditor 20
xdotool key Home Return
wait_page entityEditor 20
shot 2-entity-editor
echo "ok: the entity editor opened from the in-game menu"

# Pick: the page steps aside for the level; a click on the crate opens its file.
xdotool key Home Return
wait_line "Picking object:" 1 5 && fail "a pick happened before the click"
sleep 0.5
click "$cx" "$cy"
wait_line "Picking object:" 1 10 || fail "the click in the level picked nothing"
wait_line "Editor stage shows crate" 1 10 ||
  fail "the pick did not put the crate on the stage: $(grep "Picking object:" "$dir/out.log")"
sleep 1
shot 3-picked-on-stage
echo "ok: the crate was picked in the level and stands on the stage"

# The kind typed anew, with a scale, into the text area, and saved with Ctrl+S: keys reach the
# page in order, so the save comes once the whole text is in.
cat >"$dir/typed.lua" <<'LUA'
crate = {}
function crate.make(id)
    local o = GameObject(id)
    local look = RendererComponent(id .. "_renderer")
    look:setMesh("box.mesh")
    look:setScale(2.2, 2.2, 2.2)
    o:addGOC(look)
    local body = PhysicsComponent(id .. "_physics")
    body:setMass(20)
    body:lockPosition(false, false, true)
    o:addGOC(body)
    o:addGOC(FrameUpdateComponent(id .. "_frameListener"))
    return o
end
LUA
click 800 650
xdotool key ctrl+a
while IFS= read -r line; do
  xdotool type --delay 20 "$line"
  xdotool key Return
done <"$dir/typed.lua"
xdotool key ctrl+s
wait_line "Level saved." 1 240 || fail "the save was not made"
cmp -s "$crate" "$dir/typed.lua" || fail "the saved file is not what was typed: $(cat "$crate")"
shot 4-typed
wait_line "Rebuilt 1 object(s) of the kind crate" 1 20 ||
  fail "the crate of the running level was not rebuilt: $(grep Rebuilt "$dir/out.log")"
wait_line "Editor stage shows crate" 2 10 || fail "the stage did not show the saved kind"
sleep 1
shot 5-saved-on-stage
echo "ok: the typed kind was saved, and the stage and the level's crate were rebuilt"
# The panel's buttons stand along its top (Pick, Reload, Save, Back); the file's path field
# below the template list, which keeps one height.
click 734 76
wait_line "Editor stage shows crate" 3 20 || fail "Reload did not show the kind again"
echo "ok: Reload ran the kind's file again"

# A path outside the content folders is refused, and the page says so.
click 788 236
xdotool key ctrl+a
xdotool type --delay 40 '../outside.lua'
xdotool key ctrl+s
wait_line "error occured while saving entity in ../outside.lua" 1 120 ||
  fail "a save outside the content folders was not refused"
[ -e "$dir/../outside.lua" ] && fail "the refused save wrote a file"
sleep 1
shot 6-refused
echo "ok: a save outside the content folders was refused with a message in the page"

# Back to the game, where the crate stands bigger.
click 950 80
wait_page menuEditor 20
xdotool key End Return
wait_page startBack 20
xdotool key Home Return
wait_page game 20
sleep 2
box=$(crate_box)
[ -n "$box" ] || fail "the crate is not in view after the editor"
read -r bw bh bx by <<<"$box"
shot 7-level-after
[ "$bw" -gt $((before_width * 3 / 2)) ] ||
  fail "the crate did not grow in the level: ${before_width} then ${bw} wide"
echo "ok: back in the game, the crate stands ${bw} wide instead of ${before_width}"

# The in-game menu's Exit.
xdotool key Escape
wait_page startBack 20
xdotool key End; sleep 0.2; xdotool key Return
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "Exit did not end the game"
wait "$game"; code=$?
game=""
[ $code -eq 0 ] || fail "Exit gave exit code $code"
echo "ok: the menu's Exit ended the game with code 0"
exit 0
