#!/usr/bin/env bash
# A run of mission 1 without --skip-intro plays the intro as a person sees it: the mission text is
# typed, the camera flies, and only then do the controls and the waves start.
set -u
zedline=$1
content=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
. "$here/run_checks.sh"

# In the flight (typing, a second's hold, 0.7 s wait, 10 s flight, 1.5 s hold): the stick does
# nothing, no wave has started and the flight has not ended.
check "mid-flight" 0 "$zedline" --content "$content" --store "$dir/mid.db" run --mission 1 --level levels/mission_test --seconds 10 \
  --input "$here/walk_through_intro.txt" --json
json_check "the player is held in the intro" "$dir/out" \
  "abs(j['position'][2]) < 0.01 and j['enemies']['spawned'] == 0 and 'show canva' not in j['log'] \
   and not any(l.startswith('Start Zombie Waves') for l in j['log'])"

# After it the controls come back with the waves, in that order, and the stick walks.
check "after the flight" 0 "$zedline" --content "$content" --store "$dir/after.db" run --mission 1 --level levels/mission_test --seconds 30 \
  --input "$here/walk_through_intro.txt" --json
json_check "the waves start when the flight ends" "$dir/out" \
  "'show canva' in j['log'] and j['log'].index('show canva') < \
   next(i for i, l in enumerate(j['log']) if l.startswith('Start Zombie Waves')) and j['enemies']['spawned'] >= 1"
json_check "the player walks after it" "$dir/out" "j['position'][2] > 3"

# With the skip the same run is at play from its first frame.
check "skipped" 0 "$zedline" --content "$content" --store "$dir/skip.db" run --skip-intro --mission 1 --level levels/mission_test --seconds 3 \
  --input "$here/walk_through_intro.txt" --json
json_check "the skip starts play at once" "$dir/out" \
  "'show canva' in j['log'] and j['position'][2] > 3"

# What the person sees: the typed text and the flight, drawn offscreen.
if SDL_VIDEODRIVER=offscreen "$zedline" --content "$content" --store "$dir/shot.db" run --mission 1 --level levels/mission_test \
    --screenshot "$dir/typing.png" --at 3 >"$dir/out" 2>"$dir/err"; then
  [ -s "$dir/typing.png" ] && pass || fail "no picture of the typing"
else
  echo "skip: no offscreen drawing here ($(head -c 200 "$dir/err"))"
fi
finish
