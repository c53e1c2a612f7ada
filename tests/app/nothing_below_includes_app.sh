#!/usr/bin/env bash
# The layers run downward only: no product file outside app/ includes one of app/ (the game's
# wiring, which may use every other folder). Names each offending file and line.
set -uo pipefail
root=$1
found=$(cd "$root" && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"app/' \
  --include='*.h' --include='*.hpp' --include='*.cpp' \
  --exclude-dir=app --exclude-dir=tests --exclude-dir=bench --exclude-dir='build*' --exclude-dir=.git .)
if [ -n "$found" ]; then
  echo "files below app/ that include app/:"
  echo "$found"
  exit 1
fi
echo "ok: no file below app/ includes app/"
