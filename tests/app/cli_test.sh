#!/usr/bin/env bash
# End-to-end checks of the zedline command line: exit codes, prefs, headless runs.
set -u
zedline=$1
content=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
store="$dir/settings.db"
. "$(dirname "$0")/run_checks.sh"

# wait_for FILE TEXT: up to 20 s for TEXT to show up in FILE.
wait_for() {
  local i
  for i in $(seq 200); do grep -qF -- "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
# stop PID SIGNAL: sends the signal and waits up to 20 s for the exit; its code goes to $stop_code.
stop() {
  local i
  kill -"$2" "$1"
  for i in $(seq 200); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$1" 2>/dev/null; then kill -9 "$1"; wait "$1" 2>/dev/null; stop_code=timeout; return; fi
  wait "$1"
  stop_code=$?
}
# store_intact NAME FILE: the store was closed (no write-ahead log left) and reads back whole.
store_intact() {
  [ ! -e "$2-wal" ] && pass || fail "$1: the store was not closed ($2-wal is left)"
  python3 -c 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); sys.exit(c.execute("PRAGMA integrity_check").fetchone()[0] != "ok")' "$2" \
    && pass || fail "$1: the store is damaged"
}

check "unknown option" 2 "$zedline" --bogus
expect_text "unknown option message" "$dir/err" "zedline:"
[ "$(wc -l <"$dir/err")" -eq 1 ] && passes=$((passes + 1)) || { echo "FAIL: more than one error line"; failures=$((failures + 1)); }
check "scene out of range" 2 "$zedline" run --scene 9 --store "$store"
check "seconds not a number" 2 "$zedline" run --seconds soon --store "$store"
check "seed not a number" 2 "$zedline" --seed x version

# Wrong values: exit 2, one short line that names the option and what it takes.
while IFS='|' read -r name want args; do
  eval "set -- $args"
  check "$name" 2 "$zedline" --store "$store" "$@"
  expect_text "$name message" "$dir/err" "$want"
  [ "$(wc -l <"$dir/err")" -eq 1 ] && [ "$(wc -c <"$dir/err")" -lt 200 ] && pass || fail "$name: not one short line"
done <<'CASES'
seconds nan|--seconds: expected a number from 0 to 3600, found "nan"|run --seconds nan
seconds infinite|--seconds: expected a number from 0 to 3600|run --seconds inf
seconds negative|--seconds: expected a number from 0 to 3600|run --seconds -1
seconds too many|--seconds: expected a number from 0 to 3600|run --seconds 3601
seconds past a double|--seconds: expected a number from 0 to 3600|run --seconds 1e400
screenshot at nan|--at: expected a number from 0 to 3600|run --screenshot "$dir/x.png" --at nan
seed negative|--seed: expected a whole number from 0 to 18446744073709551615|--seed -1 version
seed too big|--seed: expected a whole number from 0 to 18446744073709551615|--seed 18446744073709551616 version
seed not whole|--seed: expected a whole number|--seed 1e3 version
empty store|--store: expected a file name, found an empty one|--store "" version
empty log|--log: expected a file name|--log "" version
CASES
check "at without a screenshot" 2 "$zedline" --store "$store" run --at 2
check "largest seed" 0 "$zedline" --seed 18446744073709551615 version

# A log that would land in the store is refused, however it is named, and the store is unchanged.
"$zedline" --store "$store" prefs set "Total Enemies Kill In Mission1" int 7 >/dev/null
cp "$store" "$dir/store-before"
ln -s "$store" "$dir/link.db"
ln "$store" "$dir/hard.db"
mkdir -p "$dir/sub"
for log in "$store" "$dir/sub/../settings.db" "$dir/link.db" "$dir/hard.db" "$store-wal"; do
  check "log into the store ($log)" 2 "$zedline" --store "$store" --log "$log" prefs list
  expect_text "log into the store message" "$dir/err" "would write into the settings file"
done
cmp -s "$store" "$dir/store-before" && pass || fail "a refused log changed the store"
[ ! -e "$store-wal" ] && pass || fail "a refused log made $store-wal"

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
check "mission on Hard" 0 "$zedline" --content "$content" --store "$dir/mission.db" run --skip-intro --mission 1 --level levels/mission_test --difficulty Hard --seconds 1 --json
expect_text "hard health logged" "$dir/out" "Setting Health to Hard = 150"
expect_text "difficulty saved first" "$dir/out" '"GameplayDifficulty":"Hard"'
check "ten scripted kills" 0 "$zedline" --content "$content" --store "$dir/kills.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 45 \
  --input "$here/ten_kills.txt" --json
expect_text "mission completed" "$dir/out" '"outcome":"completed"'
expect_text "next mission unlocked" "$dir/out" '"Total_unlock_levels":2'
expect_text "reward paid" "$dir/out" '"TotalDoller":200'
check "scripted walk" 0 "$zedline" --content "$content" --store "$dir/walk.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 3 \
  --input "$here/walk_two_seconds.txt" --json
walked=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["position"][2])' "$dir/out")
# Two seconds at the walk speed of 4 m/s, less the time to get going.
if python3 -c 'import sys; z=float(sys.argv[1]); sys.exit(0 if 6.5 <= z <= 8.5 else 1)' "$walked"; then
  passes=$((passes + 1)); else echo "FAIL scripted walk: moved $walked m"; failures=$((failures + 1)); fi
check "death" 0 "$zedline" --content "$content" --store "$dir/death.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 12 \
  --input "$here/fatal_blow.txt" --json
expect_text "death ends the mission" "$dir/out" '"outcome":"failed"'
expect_text "failure window" "$dir/out" "Gameover called"
expect_text "failure reward" "$dir/out" '"TotalDoller":12'
check "going home" 0 "$zedline" --content "$content" --store "$dir/home.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 5 \
  --input "$here/go_home.txt" --json
expect_text "going home is how it ended" "$dir/out" '"outcome":"home"'
expect_text "going home reaches the menu" "$dir/out" '"scene":"ZombieMenu"'

# The weapon figures of a run: the drawn weapon, its rounds, shots, hits and the targets hit.
# Every weapon control of the script is one the rig and the heads-up buttons take.
check "weapon controls" 0 "$zedline" --content "$content" --store "$dir/weapons.db" run --skip-intro --mission 2 --level levels/mission_test --seconds 4 \
  --input "$here/weapon_controls.txt" --json
for slot in Melee Primary Secondary; do expect_text "$slot button by script" "$dir/out" "$slot Weapon toggled True"; done
grep -qE 'expected a button|no receiver|is not an operation of|does not exist' "$dir/out" "$dir/err" \
  && fail "a weapon control found nothing: $(cat "$dir/err")" || pass
if python3 - "$dir/out" <<'PY'
import json, sys
j = json.load(open(sys.argv[1]))
w = j["weapon"]
int_or_null = lambda v: v is None or (isinstance(v, int) and not isinstance(v, bool))
is_int = lambda v: isinstance(v, int) and not isinstance(v, bool)
ok = w is None or (isinstance(w["current"], str) and int_or_null(w["ammo"]) and int_or_null(w["magazine"])
                   and is_int(w["shotsFired"]) and is_int(w["hits"]))
ok = ok and isinstance(j["targetsHit"], list) and all(
    isinstance(t["name"], str) and is_int(t["hits"]) and isinstance(t["down"], bool) for t in j["targetsHit"])
sys.exit(0 if ok else 1)
PY
then pass; else fail "weapon figures missing or of the wrong type: $(cat "$dir/out" | head -c 300)"; fi
check "weapon line" 0 "$zedline" --content "$content" --store "$dir/weapons.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 1
grep -qE '^weapon .*: .*; [0-9]+ shots, [0-9]+ hits; targets hit: ' "$dir/out" && pass || fail "the summary has no weapon line"

# Every call the player makes into the manager lands.
check "the player's calls land" 0 "$zedline" --content "$content" --store "$dir/calls.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 3
grep -qE 'no receiver|is not an operation of' "$dir/out" "$dir/err" && fail "a call found no receiver: $(cat "$dir/err")" || pass

# mission_time_near NAME WANT: the summary's mission time is within a third of a second of WANT.
mission_time_near() {
  local got
  got=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["time"])' "$dir/out")
  python3 -c 'import sys; sys.exit(abs(float(sys.argv[1]) - float(sys.argv[2])) > 0.34)' "$got" "$2" \
    && pass || fail "$1: mission time $got, wanted about $2"
}
# The back key pauses and resumes through the manager alone; the player's own toggle stays out.
check "pause and resume" 0 "$zedline" --content "$content" --store "$dir/pause.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 8 \
  --input "$here/pause_and_resume.txt" --json
mission_time_near "pause and resume" 5
check "early pause" 0 "$zedline" --content "$content" --store "$dir/early.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 4 \
  --input "$here/early_pause.txt" --json
mission_time_near "early pause" 2
check "death after the last kill" 0 "$zedline" --content "$content" --store "$dir/late.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 50 \
  --input "$here/death_after_last_kill.txt" --json
expect_text "death after the last kill fails" "$dir/out" '"outcome":"failed"'
expect_text "death after the last kill pays the failure" "$dir/out" '"TotalDoller":32'
expect_text "death after the last kill unlocks nothing" "$dir/out" '"Total_unlock_levels":1'
check "escape after death" 0 "$zedline" --content "$content" --store "$dir/escape.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 14 \
  --input "$here/escape_after_death.txt" --json
expect_text "escape after death still fails the mission" "$dir/out" '"outcome":"failed"'
expect_text "escape after death pays the failure" "$dir/out" '"TotalDoller":12'

# A store with no file behind it: the summary lists no key as saved.
touch "$dir/not-a-folder"
check "unsaved keys" 0 "$zedline" --content "$content" --store "$dir/not-a-folder/settings.db" run --skip-intro --mission 1 --level levels/mission_test \
  --difficulty Hard --seconds 1 --json
expect_text "nothing claimed saved" "$dir/out" '"savedKeys":{}'
expect_text "the difficulty kept for this run" "$dir/out" '"unsavedKeys":{"GameplayDifficulty":"Hard"'

# A mission screenshot draws the mission, not the title screen.
check "mission screenshot" 0 "$zedline" --content "$content" --store "$dir/shot.db" run --skip-intro --mission 1 --level levels/mission_test \
  --screenshot "$dir/mission.png" --at 2
expect_text "mission screenshot scene" "$dir/out" 'scene "Mission" at 2 s'
check "title screenshot" 0 "$zedline" --content "$content" --store "$dir/shot.db" run --scene 0 \
  --screenshot "$dir/title.png" --at 2
cmp -s "$dir/mission.png" "$dir/title.png" && fail "the mission screenshot is the title screen" || pass

# SIGTERM and SIGINT end a run and headless play cleanly: a line said, the store closed.
# Job control gives background jobs a SIGINT of their own to receive.
set -m
"$zedline" --content "$content" --store "$dir/term.db" --log "$dir/term.log" run --skip-intro --mission 1 --level levels/mission_test --difficulty Medium \
  --seconds 3600 --json >"$dir/out" 2>"$dir/err" &
pid=$!
wait_for "$dir/term.log" "Setting Health to Medium" || fail "the long run did not start"
stop "$pid" TERM
[ "$stop_code" = 143 ] && pass || fail "run stopped by SIGTERM: exit $stop_code, wanted 143"
expect_text "run says it was stopped" "$dir/err" "zedline: stopped by SIGTERM"
expect_text "run sums up the stop" "$dir/out" '"outcome":"stopped"'
python3 -c 'import json,sys; sys.exit(json.load(open(sys.argv[1]))["time"] >= 3000)' "$dir/out" && pass \
  || fail "the run went on to its end after SIGTERM"
store_intact "run stopped by SIGTERM" "$dir/term.db"
[ "$("$zedline" --store "$dir/term.db" prefs get GameplayDifficulty)" = Medium ] && pass \
  || fail "the stopped run lost the saved difficulty"

"$zedline" --content "$content" --store "$dir/int.db" --log "$dir/int.log" run --skip-intro --mission 1 --level levels/mission_test --seconds 3600 \
  >"$dir/out" 2>"$dir/err" &
pid=$!
wait_for "$dir/int.log" "Setting Health" || fail "the long run did not start"
stop "$pid" INT
[ "$stop_code" = 130 ] && pass || fail "run stopped by SIGINT: exit $stop_code, wanted 130"
expect_text "run says it was interrupted" "$dir/err" "zedline: stopped by SIGINT"
store_intact "run stopped by SIGINT" "$dir/int.db"

# DISPLAY naming no server: play says so and plays headless, idle between frames, until stopped.
display=90
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$display" \
  "$zedline" --content "$content" --store "$dir/play.db" play >"$dir/out" 2>"$dir/err" &
pid=$!
wait_for "$dir/out" "playing headless until stopped" || fail "play without a display did not go headless"
stop "$pid" TERM
[ "$stop_code" = 0 ] && pass || fail "headless play stopped by SIGTERM: exit $stop_code, wanted 0"
expect_text "headless play says why" "$dir/out" "no display answers (DISPLAY=:$display"
expect_text "headless play says it was stopped" "$dir/err" "zedline: stopped by SIGTERM"
store_intact "headless play stopped by SIGTERM" "$dir/play.db"
set +m

check "bad input script" 2 "$zedline" --content "$content" --store "$dir/kills.db" run --skip-intro --mission 1 --level levels/mission_test --input "$here/cli_test.sh"
check "difficulty needs a mission" 2 "$zedline" run --difficulty Hard --store "$dir/kills.db"
# A level played in the mission's place must be one of the content's templates.
for level in levels/nowhere /etc/passwd ../scenes/Mission; do
  check "level $level refused" 2 "$zedline" --content "$content" --store "$dir/level.db" run --mission 1 --level "$level"
  expect_text "level $level named" "$dir/err" "no level template \"$level\""
done

# Weapons in play.
# The mission decides the weapons in hand; the dark missions switch the flashlight on.
for case in "1|M9|['M9', 'Katana']|False" "2|MP5|['MP5', 'Shotgun', 'Katana']|False" \
            "5|MP5|['MP5', 'Shotgun', 'Katana']|False" "3|MP5|['MP5', 'Shotgun']|True"; do
  IFS='|' read -r mission drawn carried light <<<"$case"
  check "mission $mission weapons" 0 "$zedline" --content "$content" --store "$dir/loadout.db" run --skip-intro --mission "$mission" --level levels/mission_test \
    --seconds 3 --json
  json_check "mission $mission weapons" "$dir/out" \
    "j['weapon']['current'] == '$drawn' and j['weapon']['carried'] == $carried and j['weapon']['flashlight'] == $light"
done
# Two seconds of held fire from the MP5 at the 8 m target: it fires at its rate, empties the
# magazine, reloads by itself, and the target records the hits and falls (a stray of the spray
# may reach a target behind it).
check "held fire" 0 "$zedline" --content "$content" --store "$dir/fire.db" run --skip-intro --mission 2 --level levels/mission_test --seconds 8 \
  --input "$here/hold_fire_two_seconds.txt" --json
json_check "held fire empties and reloads" "$dir/out" \
  "j['weapon']['shotsFired'] == 30 and j['weapon']['magazine'] == 30 and j['weapon']['ammo'] == 150"
json_check "held fire hits the target" "$dir/out" \
  "j['targetsHit'] and j['targetsHit'][0]['name'] == 'Target 8m' and j['targetsHit'][0]['hits'] >= 5 and j['targetsHit'][0]['down']"
# A switch blocks the trigger for its length, then the new weapon fires.
check "switch blocks fire" 0 "$zedline" --content "$content" --store "$dir/switch.db" run --skip-intro --mission 2 --level levels/mission_test --seconds 5 \
  --input "$here/switch_then_fire.txt" --json
json_check "switch blocks fire" "$dir/out" \
  "j['weapon']['current'] == 'Shotgun' and j['weapon']['shotsFired'] == 0 and j['weapon']['magazine'] == 8"
check "fire after the switch" 0 "$zedline" --content "$content" --store "$dir/switch.db" run --skip-intro --mission 2 --level levels/mission_test --seconds 5 \
  --input "$here/switch_then_fire_after.txt" --json
json_check "fire after the switch" "$dir/out" \
  "j['weapon']['current'] == 'Shotgun' and j['weapon']['shotsFired'] == 1 and j['weapon']['magazine'] == 7"

finish
