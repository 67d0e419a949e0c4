#!/usr/bin/env bash
# End-to-end checks of the zedline command line: exit codes, prefs, headless runs.
set -u
zedline=$1
content=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
store="$dir/settings.db"
failures=0
passes=0

check() {  # check NAME EXPECTED-CODE COMMAND... ; output kept in $dir/out
  local name=$1 want=$2
  shift 2
  "$@" >"$dir/out" 2>"$dir/err" </dev/null
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $name: exit $got, wanted $want"; cat "$dir/out" "$dir/err"; failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}
expect_text() {  # expect_text NAME FILE TEXT
  if grep -qF -- "$3" "$2"; then passes=$((passes + 1)); else
    echo "FAIL $1: '$3' not in output:"; cat "$2"; failures=$((failures + 1)); fi
}

check "unknown option" 2 "$zedline" --bogus
expect_text "unknown option message" "$dir/err" "zedline:"
[ "$(wc -l <"$dir/err")" -eq 1 ] && passes=$((passes + 1)) || { echo "FAIL: more than one error line"; failures=$((failures + 1)); }
check "scene out of range" 2 "$zedline" run --scene 9 --store "$store"
check "seconds not a number" 2 "$zedline" run --seconds soon --store "$store"
check "seed not a number" 2 "$zedline" --seed x version

check "prefs set" 0 "$zedline" prefs set "Total Enemies Kill In Mission1" int 7 --store "$store"
check "prefs get" 0 "$zedline" prefs get "Total Enemies Kill In Mission1" --store "$store"
[ "$(cat "$dir/out")" = "7" ] && passes=$((passes + 1)) || { echo "FAIL prefs get printed '$(cat "$dir/out")'"; failures=$((failures + 1)); }
check "prefs set string" 0 "$zedline" --store "$store" prefs set GameplayDifficulty string Hard
check "prefs list" 0 "$zedline" --store "$store" prefs list
expect_text "prefs list shows the difficulty" "$dir/out" "GameplayDifficulty"
check "prefs bad value" 2 "$zedline" --store "$store" prefs set "Total Enemies Kill In Mission1" int 7x
check "prefs get missing" 1 "$zedline" --store "$store" prefs get "No Such Key"

check "run start scene" 0 "$zedline" --content "$content" --store "$store" run --scene 0 --seconds 1 --json
expect_text "start scene loads the menu" "$dir/out" '"scene":"ZombieMenu"'

here=$(dirname "$0")
check "mission on Hard" 0 "$zedline" --content "$content" --store "$dir/mission.db" run --mission 1 --difficulty Hard --seconds 1 --json
expect_text "hard health logged" "$dir/out" "Setting Health to Hard = 150"
expect_text "difficulty saved first" "$dir/out" '"GameplayDifficulty":"Hard"'
check "ten scripted kills" 0 "$zedline" --content "$content" --store "$dir/kills.db" run --mission 1 --seconds 16 \
  --input "$here/ten_kills.txt" --json
expect_text "mission completed" "$dir/out" '"outcome":"completed"'
expect_text "next mission unlocked" "$dir/out" '"Total_unlock_levels":2'
expect_text "reward paid" "$dir/out" '"TotalDoller":200'
check "scripted walk" 0 "$zedline" --content "$content" --store "$dir/walk.db" run --mission 1 --seconds 3 \
  --input "$here/walk_two_seconds.txt" --json
walked=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["position"][2])' "$dir/out")
# Two seconds at the walk speed of 4 m/s, less the time to get going.
if python3 -c 'import sys; z=float(sys.argv[1]); sys.exit(0 if 6.5 <= z <= 8.5 else 1)' "$walked"; then
  passes=$((passes + 1)); else echo "FAIL scripted walk: moved $walked m"; failures=$((failures + 1)); fi
check "death" 0 "$zedline" --content "$content" --store "$dir/death.db" run --mission 1 --seconds 12 \
  --input "$here/fatal_blow.txt" --json
expect_text "death ends the mission" "$dir/out" '"outcome":"failed"'
expect_text "failure window" "$dir/out" "Gameover called"
expect_text "failure reward" "$dir/out" '"TotalDoller":12'
check "bad input script" 2 "$zedline" --content "$content" --store "$dir/kills.db" run --mission 1 --input "$here/cli_test.sh"
check "difficulty needs a mission" 2 "$zedline" run --difficulty Hard --store "$dir/kills.db"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
