#!/usr/bin/env bash
# End-to-end runs of mission 1 with the test level's zombies: they spawn from the waves, hunt and
# bite; standing still on Hard is fatal; aimed fire wins the mission.
set -u
zedline=$1
content=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
. "$here/run_checks.sh"

# The first wave comes to a player who does nothing, and bites.
check "zombies come and bite" 0 "$zedline" --content "$content" --store "$dir/bite.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 40 --json
expect_text "the spawners log their work" "$dir/out" "Spawning enemy characters/zombie_walker"
json_check "zombies come and bite" "$dir/out" \
  "j['enemies']['spawned'] >= 2 and j['enemies']['live'] >= 2 and j['enemies']['damageTaken'] > 50 and j['health'] < 500"

check "standing still on Hard" 0 "$zedline" --content "$content" --store "$dir/hard.db" run --skip-intro --mission 1 --level levels/mission_test --difficulty Hard \
  --seconds 90 --json
json_check "standing still on Hard fails" "$dir/out" "j['outcome'] == 'failed' and j['kills'] == 0 and j['health'] <= 0"
expect_text "the failure window" "$dir/out" "Gameover called"

# Aimed fire and blade at each zombie as it comes: ten kills by head shots and body hits, one reward.
check "aimed kills" 0 "$zedline" --content "$content" --store "$dir/aim.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 150 \
  --input "$here/aimed_kills.txt" --json
json_check "aimed kills complete the mission" "$dir/out" \
  "j['outcome'] == 'completed' and j['kills'] == 10 and j['enemies']['spawned'] == 10"
json_check "head shots and body hits saved" "$dir/out" \
  "j['savedKeys'].get('Total HeadShot', 0) >= 1 and j['savedKeys'].get('Total BodyHit', 0) >= 1 and \
   sum(j['savedKeys'].get('Total ' + a, 0) for a in ('HeadShot', 'BodyHit', 'ArmHit', 'LegHit')) == 10"
json_check "kills reported by weapon and hit area" "$dir/out" \
  "sum(j['enemies']['killsByWeapon'].values()) == 10 and set(j['enemies']['killsByWeapon']) <= {'M9', 'Katana'} and \
   sum(j['enemies']['killsByArea'].values()) == 10 and j['enemies']['killsByArea'].get('HeadShot', 0) >= 1"
json_check "kills saved by weapon" "$dir/out" \
  "j['savedKeys']['Total Enemies Kills By Weapon M9'] + j['savedKeys']['Total Enemies Kills By Weapon Katana'] == 10"
# 100 for the mission and 10 a kill, once.
json_check "the reward paid once" "$dir/out" "j['savedKeys']['TotalDoller'] == 200 and j['savedKeys']['Total_unlock_levels'] == 2"

# A character placed off the navigation mesh says so, stands inert, and can still be killed.
check "off the mesh" 0 "$zedline" --content "$content" --store "$dir/stranded.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 6 \
  --input "$here/kill_the_stranded_walker.txt" --json
expect_text "off the mesh is logged" "$dir/out" "NPC can't find Navmesh:"
json_check "the stranded walker dies to a hit" "$dir/out" "j['kills'] == 1 and j['enemies']['damageTaken'] == 0"

finish
