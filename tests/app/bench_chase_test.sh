#!/usr/bin/env bash
# `zedline bench chase` run small: its options, and the same work done by two runs.
set -u
zedline=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# Wrong values: exit 2 and one line on stderr.
while IFS='|' read -r name args; do
  # shellcheck disable=SC2086
  "$zedline" bench $args >"$dir/out" 2>"$dir/err" </dev/null
  code=$?
  [ "$code" -eq 2 ] || fail "$name: exit $code, wanted 2"
  [ "$(wc -l <"$dir/err")" -eq 1 ] || { fail "$name: not one error line"; cat "$dir/err"; }
done <<'CASES'
no agents|chase --agents 0
too many agents|chase --agents 1201
agents not a number|chase --agents lots
agents missing|chase --frames 10
no frames|chase --agents 5 --frames 0
frames not a number|chase --agents 5 --frames -3
no scene named|--agents 5
CASES

"$zedline" bench chase --agents 20 --frames 50 --json >"$dir/a.json" 2>"$dir/err" || { fail "first run"; cat "$dir/err"; }
"$zedline" bench chase --agents 20 --frames 50 --json >"$dir/b.json" 2>"$dir/err" || { fail "second run"; cat "$dir/err"; }
"$zedline" bench chase --agents 20 --frames 50 >"$dir/text" 2>"$dir/err" || { fail "text run"; cat "$dir/err"; }
grep -qF "pairs overlapping by more than 5 cm" "$dir/text" || { fail "text report"; cat "$dir/text"; }

python3 - "$dir/a.json" "$dir/b.json" <<'PY' || failures=$((failures + 1))
import json, sys
a, b = (json.load(open(f)) for f in sys.argv[1:3])
problems = []
for key in ("median_ms", "mean_ms", "navigation_ms", "physics_ms", "queries_ms", "rest_ms"):
    if not (isinstance(a.get(key), (int, float)) and a[key] >= 0):
        problems.append(f"{key} is {a.get(key)!r}")
if not a["median_ms"] > 0:
    problems.append("no time was measured")
# Every agent looks once each 15 steps from its own phase (agent i at step i mod 15); the 50
# timed steps are steps 50 to 99.
expected_rays = sum(1 for agent in range(20) for step in range(50, 100) if step % 15 == agent % 15)
if a["rays_cast"] != expected_rays:
    problems.append(f"{a['rays_cast']} rays cast, wanted {expected_rays}")
if not 0 < a["rays_blocked"] < a["rays_cast"]:
    problems.append(f"{a['rays_blocked']} of {a['rays_cast']} rays blocked: the pillars hide the target some of the time")
if a["repaths"] != a["rays_cast"]:
    problems.append(f"{a['repaths']} re-paths for {a['rays_cast']} looks")
# Two seconds at 3.5 m/s from the middle of the floor toward a target 15 m out.
if not 3 < a["mean_distance_m"] < 14:
    problems.append(f"mean distance {a['mean_distance_m']} m: the agents did not close in")
if a["overlapping_pairs"] != 0:
    problems.append(f"{a['overlapping_pairs']} pairs of agents overlap")
for key in ("rays_cast", "rays_blocked", "repaths", "mean_distance_m", "overlapping_pairs"):
    if a[key] != b[key]:
        problems.append(f"{key}: {a[key]} then {b[key]} in the same run")
for p in problems:
    print("FAIL", p)
sys.exit(1 if problems else 0)
PY

[ "$failures" -eq 0 ] && echo "bench chase: all passed"
exit $((failures > 0))
