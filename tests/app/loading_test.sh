#!/usr/bin/env bash
# End to end: the completion window's Next and Replay load the mission behind the loading screen,
# and the title screen's button starts mission 1 the same way.
set -u
zedline=$1
content=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
. "$here/run_checks.sh"

# Mission 1 won by killing its ten zombies, then a button of the completion window, which is up
# 4 s after the last kill (about 35 s in).
after_ten_kills() {  # after_ten_kills BUTTON FILE
  cp "$here/ten_kills.txt" "$2"
  echo "42.00 call Canvas_Main/Gamecompleted/$1 Click" >>"$2"
}

after_ten_kills Next "$dir/next.txt"
check "next mission" 0 "$zedline" --content "$content" --store "$dir/next.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 50 \
  --input "$dir/next.txt" --json
json_check "next loads mission 2 in the day scene" "$dir/out" \
  "j['mission'] == 2 and j['scene'] == 'Mission' and j['outcome'] == 'running' and j['kills'] == 0"
json_check "mission 1 was won first" "$dir/out" \
  "j['savedKeys']['Total_unlock_levels'] == 2 and j['savedKeys']['Total Enemy In Mission 2'] == 15"
json_check "one load, of mission 2" "$dir/out" \
  "j['log'].count('Loading Level: 2') == 1 and not any(l.startswith('Loading Level: ') and l != 'Loading Level: 2' for l in j['log'])"

after_ten_kills Replay "$dir/replay.txt"
check "replay" 0 "$zedline" --content "$content" --store "$dir/replay.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 50 \
  --input "$dir/replay.txt" --json
json_check "replay loads mission 1 again" "$dir/out" \
  "j['mission'] == 1 and j['scene'] == 'Mission' and j['outcome'] == 'running' and j['kills'] == 0 and \
   j['log'].count('Loading Level: 1') == 1"

# Before the window is up the button is not there to press: the mission plays on.
echo "5.00 call Canvas_Main/Gamecompleted/Next Click" >"$dir/early.txt"
check "next too early" 0 "$zedline" --content "$content" --store "$dir/early.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 9 \
  --input "$dir/early.txt" --json
json_check "no load before the window" "$dir/out" \
  "j['mission'] == 1 and not any(l.startswith('Loading Level: ') for l in j['log'])"

# The title screen's button: mission 1 behind its loading screen, 3 s later.
echo "0.50 call Canvas_Title/Play Click" >"$dir/play.txt"
check "play from the title" 0 "$zedline" --content "$content" --store "$dir/play.db" run --scene 1 --seconds 5 \
  --input "$dir/play.txt" --json
json_check "the title's button loads mission 1" "$dir/out" \
  "j['scene'] == 'Mission' and 'Loading Level: 1' in j['log']"

finish
