#!/usr/bin/env bash
# End to end: the autopilot plays the campaign on Easy from a fresh store, through each completion
# window's next button and the loading screen it brings up, to mission 9's next, which leads home.
# A lost mission or the time running out ends it there; wrong option pairs are refused.
set -u
zedline=$1
content=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
. "$here/run_checks.sh"

# Without --skip-intro: each intro is skipped by its button, as a person would.
check "the campaign on Easy" 0 "$zedline" --content "$content" --store "$dir/easy.db" run --campaign --difficulty Easy --json
cp "$dir/out" "$dir/easy.json"
json_check "it ends at home after mission 9" "$dir/easy.json" \
  "j['endedBy'] == 'campaign completed' and j['scene'] == 'ZombieMenu' and j['difficulty'] == 'Easy' and \
   [m['mission'] for m in j['missions']] == list(range(1, 10))"
json_check "every mission completed by the autopilot, next pressed" "$dir/easy.json" \
  "all(m['outcome'] == 'completed' and m['autoplay']['endedBy'] == 'mission completed' and m['autoplay']['nextPressed'] \
       and m['savedKeys']['Total Enemy In Mission %d' % m['mission']] <= m['kills'] for m in j['missions']) and \
   j['totals']['missionsCompleted'] == 9"
json_check "all nine unlocked, in the store's file" "$dir/easy.json" \
  "j['unlocked'] == {'key': 'Total_unlock_levels', 'value': 10} and \
   [m['savedKeys']['Total_unlock_levels'] for m in j['missions']] == list(range(2, 11))"
check "the unlock key read back" 0 "$zedline" --store "$dir/easy.db" prefs get Total_unlock_levels
expect_text "ten" "$dir/out" "10"
# The game's own next button loads each mission, once, in its day or dark scene; the run loads
# nothing itself.
json_check "each next mission loaded once by its loading screen" "$dir/easy.json" \
  "all([l for l in m['log'] if l.startswith('Loading Level: ')] == ([] if m['mission'] == 1 else ['Loading Level: %d' % m['mission']]) \
       for m in j['missions'])"
json_check "the dark missions play in the dark scene" "$dir/easy.json" \
  "[m['scene'] for m in j['missions'][:8]] == ['DarkMission' if n in (3, 6, 8) else 'Mission' for n in range(1, 9)]"
json_check "each mission's own figures" "$dir/easy.json" \
  "all(0 < m['autoplay']['firstKillTime'] <= m['time'] and m['autoplay']['shots'] > 0 for m in j['missions']) and \
   len({m['time'] for m in j['missions']}) == 9"
json_check "the totals add up" "$dir/easy.json" \
  "j['totals']['kills'] == sum(m['kills'] for m in j['missions']) and \
   j['totals']['shots'] == sum(m['autoplay']['shots'] for m in j['missions']) and \
   j['totals']['hits'] == sum(m['autoplay']['hits'] for m in j['missions']) and \
   abs(j['totals']['time'] - sum(m['time'] for m in j['missions'])) < 1e-6 and \
   abs(j['totals']['accuracy'] - j['totals']['hits'] / j['totals']['shots']) < 1e-9"

# A mission lost ends the campaign: its level in every mission's place is timed to a minute with
# an objective no one can reach, so the clock runs out on mission 1.
cp -r "$content" "$dir/content"
cp "$here/levels/one_minute.json" "$dir/content/templates/levels/"
check "a campaign lost in mission 1" 0 "$zedline" --content "$dir/content" --store "$dir/lost.db" run --campaign \
  --difficulty Easy --skip-intro --level levels/one_minute --json
json_check "it ends with the lost mission, nothing loaded after it" "$dir/out" \
  "j['endedBy'] == 'player died' and len(j['missions']) == 1 and j['missions'][0]['outcome'] == 'failed' and \
   not j['missions'][0]['autoplay']['nextPressed'] and j['totals']['missionsCompleted'] == 0 and \
   not any(l.startswith('Loading Level: ') for l in j['missions'][0]['log']) and \
   j['unlocked'] == {'key': 'Total_unlock_levels', 'value': 1}"

# Cut short by --seconds, in the text summary; on Medium the unlock count is Medium's.
check "a campaign of 5 s" 0 "$zedline" --content "$content" --store "$dir/short.db" run --campaign --difficulty Medium \
  --seconds 5
expect_text "time up" "$dir/out" "campaign on Medium ended by time up in mission 1"
expect_text "the totals line" "$dir/out" "totals: 0 of 1 missions completed"
expect_text "Medium's unlock key" "$dir/out" "unlocked on Medium: \"Total_unlock_levels_M\""
expect_text "the mission's own summary" "$dir/out" "autoplay: "

# Wrong pairs: one clear line and exit code 2, nothing played.
for extra in "--mission 2" "--scene 2" "--input $here/walk_two_seconds.txt" "--screenshot $dir/shot.png"; do
  # shellcheck disable=SC2086
  check "--campaign with $extra" 2 "$zedline" --content "$content" --store "$dir/bad.db" run --campaign $extra
  expect_text "--campaign with $extra explained" "$dir/err" "--campaign"
done
for option in "--difficulty Easy" "--skip-intro" "--level levels/mission_test"; do
  # shellcheck disable=SC2086
  check "$option alone" 2 "$zedline" --content "$content" --store "$dir/bad.db" run $option
  expect_text "$option names what it needs" "$dir/err" "requires --mission or --campaign"
done
[ ! -e "$dir/bad.db" ] && pass || fail "a refused command made a store"
[ ! -e "$dir/shot.png" ] && pass || fail "a refused command drew a screenshot"

finish
