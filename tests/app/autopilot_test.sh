#!/usr/bin/env bash
# End-to-end runs of the autopilot: it plays mission 1 through the input rig alone and wins it
# whatever the seed, wins each other mission on Easy, the summary carries its figures, and wrong
# values are refused.
set -u
zedline=$1
content=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
. "$here/run_checks.sh"

for seed in 1 2 3; do
  check "autoplay seed $seed" 0 "$zedline" --content "$content" --store "$dir/seed$seed.db" --seed "$seed" \
    run --mission 1 --difficulty Easy --autoplay --json
  cp "$dir/out" "$dir/seed$seed.json"
  json_check "seed $seed completes mission 1" "$dir/out" \
    "j['outcome'] == 'completed' and j['kills'] >= 10 and j['autoplay']['endedBy'] == 'mission completed' and \
     j['autoplay']['nextPressed']"
  json_check "seed $seed reports its play" "$dir/out" \
    "j['autoplay']['shots'] > 0 and 0 < j['autoplay']['hits'] <= j['autoplay']['shots'] and \
     abs(j['autoplay']['accuracy'] - j['autoplay']['hits'] / j['autoplay']['shots']) < 1e-9 and \
     j['autoplay']['damageTaken'] == j['enemies']['damageTaken'] and 0 < j['autoplay']['firstKillTime'] <= j['time'] and \
     j['autoplay']['shots'] == j['weapon']['shotsFired']"
  json_check "seed $seed is paid once" "$dir/out" "j['savedKeys']['Total_unlock_levels'] == 2"
done
python3 -c 'import json,sys; a=[json.load(open(f))["autoplay"] for f in sys.argv[1:]]; sys.exit(0 if len({json.dumps(x, sort_keys=True) for x in a}) > 1 else 1)' \
  "$dir/seed1.json" "$dir/seed2.json" "$dir/seed3.json" && pass || fail "the seed changes how the autopilot aims"

# The same seed plays the same run, to the shot.
check "autoplay seed 1 again" 0 "$zedline" --content "$content" --store "$dir/again.db" --seed 1 \
  run --mission 1 --difficulty Easy --autoplay --json
python3 -c 'import json,sys; a,b=(json.load(open(f)) for f in sys.argv[1:]); sys.exit(0 if a["autoplay"] == b["autoplay"] and a["time"] == b["time"] else 1)' \
  "$dir/seed1.json" "$dir/out" && pass || fail "seed 1 twice played differently"

# Every other mission on Easy, each from a fresh store, as it stands alone; its kill target is the
# mission table's.
targets=(0 10 15 20 20 25 30 30 35 50)
for mission in 2 3 4 5 6 7 8 9; do
  check "autoplay mission $mission" 0 "$zedline" --content "$content" --store "$dir/m$mission.db" \
    run --mission "$mission" --difficulty Easy --autoplay --json
  json_check "mission $mission completed by the autopilot" "$dir/out" \
    "j['mission'] == $mission and j['outcome'] == 'completed' and j['kills'] >= ${targets[$mission]} and \
     j['autoplay']['endedBy'] == 'mission completed' and j['autoplay']['nextPressed'] and \
     j['savedKeys']['Total_unlock_levels'] == $mission + 1"
done
# Next on the last mission leads home, and the mission's objects go with its scene: the figures
# are those of the mission's last frame.
json_check "mission 9 ends at home with its figures" "$dir/out" \
  "j['scene'] == 'ZombieMenu' and j['autoplay']['shots'] > 0 and j['autoplay']['hits'] > 0"

# Round corners: out of a pen open only behind the start, through a doorway into a back room, up
# stairs onto a deck, and a zombie on a tower no path climbs, shot from a spot that sees it.
cp -r "$content" "$dir/content"
cp "$here/levels/corners.json" "$dir/content/templates/levels/"
for seed in 1 2 3; do
  check "corners seed $seed" 0 "$zedline" --content "$dir/content" --store "$dir/corners$seed.db" --seed "$seed" \
    run --mission 1 --difficulty Easy --skip-intro --level levels/corners --autoplay --json
  json_check "seed $seed kills every zombie round the corners" "$dir/out" \
    "j['outcome'] == 'completed' and j['enemies']['live'] == 0 and \
     all('name is : %s' % n in ' '.join(j['log']) for n in ('Back Room Walker 1', 'Back Room Walker 2', 'Deck Walker', 'Tower Walker'))"
done

# Stuck: the way to a zombie on a tower runs into a pocket of boulders the navigation mesh does
# not know; the autopilot backs out, steers round where it was blocked, and shoots it.
cp "$here/levels/trap.json" "$dir/content/templates/levels/"
check "the pocket" 0 "$zedline" --content "$dir/content" --store "$dir/trap.db" \
  run --mission 1 --difficulty Easy --skip-intro --level levels/trap --autoplay --seconds 60 --json
json_check "out of the pocket to the tower's zombie" "$dir/out" \
  "j['kills'] == 1 and j['position'][2] > -6 and any(l.endswith('name is : Trap Tower Walker') for l in j['log'])"

# Cut short: the time is up before the mission ends; the text summary says so.
check "autoplay for 5 s" 0 "$zedline" --content "$content" --store "$dir/short.db" run --mission 1 --autoplay --seconds 5
expect_text "time up" "$dir/out" "ended by time up"
grep -q "next pressed" "$dir/out" && fail "next pressed before the mission ended" || pass
expect_text "the autoplay line" "$dir/out" "autoplay: "
check "a plain run has no autoplay figures" 0 "$zedline" --content "$content" --store "$dir/plain.db" run --mission 1 \
  --seconds 1 --json
json_check "no autoplay object" "$dir/out" "'autoplay' not in j"

# Wrong values: one clear line and exit code 2, nothing played.
check "a bad difficulty" 2 "$zedline" --content "$content" --store "$dir/bad.db" run --mission 1 --autoplay --difficulty Easiest
expect_text "the difficulty is named" "$dir/err" "--difficulty"
for seed in -1 abc 1.5 ""; do
  check "a bad seed '$seed'" 2 "$zedline" --content "$content" --store "$dir/bad.db" --seed "$seed" run --mission 1 --autoplay
  expect_text "the seed is explained" "$dir/err" "expected a whole number"
done
check "autoplay needs a mission" 2 "$zedline" --content "$content" --store "$dir/bad.db" run --scene 2 --autoplay
check "autoplay or a script, not both" 2 "$zedline" --content "$content" --store "$dir/bad.db" run --mission 1 --autoplay \
  --input "$here/walk_two_seconds.txt"
[ ! -e "$dir/bad.db" ] && pass || fail "a refused command made a store"

finish
