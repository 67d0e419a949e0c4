#!/usr/bin/env bash
# End to end through `zedline run`: a grenade thrown into the pit kills the two zombies in the
# open and spares the one behind the wall; shooting a barrel sets off the ones beside it.
set -u
zedline=$1
scripts=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# run NAME SCRIPT SECONDS: a fresh store with three grenades in stock; the JSON report in $dir/NAME.json.
run() {
  local store="$dir/$1.db"
  "$zedline" --store "$store" prefs set TotalGarnade int 3 >/dev/null || fail "$1: could not stock grenades"
  SDL_VIDEODRIVER=offscreen "$zedline" --store "$store" run --skip-intro --mission 1 --level levels/mission_test --input "$scripts/$2" --seconds "$3" --json \
    >"$dir/$1.json" 2>"$dir/$1.err" || { fail "$1: the run failed"; cat "$dir/$1.err"; }
}

# check NAME PYTHON-EXPRESSION: the expression over the report `r` (and `props`, by name) holds.
check() {
  python3 - "$dir/$1.json" "$2" <<'PY' || fail "$1: $2"
import json, sys
r = json.load(open(sys.argv[1]))
props = {p["name"]: p for p in r["props"]}
ok = eval(sys.argv[2])
if not ok:
    print(json.dumps({k: r[k] for k in ("kills", "health", "props")}, indent=1))
sys.exit(0 if ok else 1)
PY
}

run grenade grenade_pit.txt 16
check grenade 'r["kills"] == 2'
check grenade 'r["health"] == 500'
check grenade 'r["weapon"]["current"] == "M9"'

run barrels barrel_chain.txt 6
check barrels 'all(props[n]["state"] == "detonated" for n in ("Barrel A", "Barrel B", "Barrel C"))'
check barrels 'props["Barrel Lone"]["state"] == "ready"'
check barrels 'all(props[n]["state"] == "ready" for n in ("Crate 1", "Crate 2", "Crate 3", "Mine"))'
check barrels 'r["weapon"]["shotsFired"] >= 3 and r["weapon"]["hits"] >= 3'

# Long enough for their blasts to die away: the barrels are gone, the lone one stands.
run barrels_later barrel_chain.txt 13
check barrels_later 'not any(n in props for n in ("Barrel A", "Barrel B", "Barrel C"))'
check barrels_later '"Barrel Lone" in props'

[ "$failures" -eq 0 ] && echo "explosives: all passed" || echo "explosives: $failures failed"
[ "$failures" -eq 0 ]
