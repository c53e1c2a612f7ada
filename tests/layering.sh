#!/usr/bin/env bash
# Every product include runs down the layers of cmake/layers.txt: a file of one folder includes
# only files of its own folder and of the layers below it that its links reach. Names each file
# and line that breaks this, with what its folder may use.
#   tests/layering.sh SOURCE_DIR
set -uo pipefail
root=${1:?usage: layering.sh SOURCE_DIR}
table="$root/cmake/layers.txt"
[ -r "$table" ] || { echo "no layer table at $table"; exit 2; }
awk -v root="$root" '
  function reach(f,    i, n, d) {        # every layer below f, through its links
    if (f in done) return
    done[f] = 1
    n = split(links[f], d, " ")
    for (i = 1; i <= n; i++) { reach(d[i]); allowed[f, d[i]] = 1
      for (g in layer) if (allowed[d[i], g]) allowed[f, g] = 1 }
  }
  FNR == NR {
    if ($0 ~ /^[[:space:]]*(#|$)/) next
    name = $1; sub(/:$/, "", name); layer[name] = 1
    $1 = ""; links[name] = $0
    next
  }
  FNR == 1 { if (!reached) { for (f in layer) reach(f); reached = 1 }
             file = substr(FILENAME, length(root) + 2); split(file, p, "/"); from = p[1] }
  /^[[:space:]]*#[[:space:]]*include[[:space:]]*"/ {
    inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
    split(inc, q, "/"); to = q[1]
    if (q[2] == "" || !(to in layer) || to == from || allowed[from, to]) next
    bad++
    uses = ""; for (g in layer) if (allowed[from, g]) uses = uses " " g
    printf "%s:%d: %s/ may not include %s (it may use:%s)\n", file, FNR, from, inc,
           uses == "" ? " nothing" : uses
  }
  END { exit bad > 0 }
' "$table" $(cd "$root" && for f in $(awk '!/^[[:space:]]*(#|$)/ { sub(/:$/, "", $1); print $1 }' "$table"); do
             find "$f" -name '*.h' -o -name '*.hpp' -o -name '*.cpp' 2>/dev/null; done | sed "s|^|$root/|")
status=$?
[ $status -eq 0 ] && echo "ok: every include runs down the layers"
exit $status
