#!/usr/bin/env bash
# Health pick-ups through a whole headless run: a hurt player is healed by looking at a kit, which
# is then gone; at full health the kit stays where it is.
set -u
zedline=$1
content=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
passes=0
pass() { passes=$((passes + 1)); }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# run NAME SCRIPT: a medium mission (250 health) played for 6 s; the report goes to $dir/NAME.json.
run() {
  "$zedline" --content "$content" --store "$dir/$1.db" run --skip-intro --mission 1 --level levels/mission_test --difficulty Medium --seconds 6 \
    --input "$here/$2" --json >"$dir/$1.json" 2>"$dir/$1.err" </dev/null && pass || { fail "$1: the run failed"; cat "$dir/$1.err"; }
}
# health NAME: the health at the end of the run.
health() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["health"])' "$dir/$1.json"; }
# healths NAME: every health value the run showed, in order.
healths() {
  python3 -c 'import json,sys; print(" ".join(l.split("= ")[1] for l in json.load(open(sys.argv[1]))["log"] if l.startswith("PlayerPref.Health = ")))' "$dir/$1.json"
}
expect() {  # expect NAME WHAT GOT WANTED
  [ "$3" = "$4" ] && pass || fail "$1: $2 was '$3', wanted '$4'"
}

run heals pickup_health_heals.txt
expect heals "the health shown" "$(healths heals)" "250 220 245 215"
expect heals "the health at the end" "$(health heals)" "215"

run refused pickup_health_refused.txt
expect refused "the health shown" "$(healths refused)" "250 220 245"
expect refused "the health at the end" "$(health refused)" "245"

echo "pickups: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
