#!/usr/bin/env bash
# `zedline bench horde` run small: its options, its figures, and the same work done by two runs.
set -u
zedline=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# Wrong values: exit 2 and one line on stderr.
while IFS='|' read -r name args; do
  # shellcheck disable=SC2086
  "$zedline" --store "$dir/store.db" bench $args >"$dir/out" 2>"$dir/err" </dev/null
  code=$?
  [ "$code" -eq 2 ] || fail "$name: exit $code, wanted 2"
  [ "$(wc -l <"$dir/err")" -eq 1 ] || { fail "$name: not one error line"; cat "$dir/err"; }
done <<'CASES'
no zombies|horde --zombies 0
negative zombies|horde --zombies -5
too many zombies|horde --zombies 1001
zombies not a number|horde --zombies lots
zombies a fraction|horde --zombies 2.5
zombies missing|horde --frames 10
no frames|horde --zombies 5 --frames 0
frames not a number|horde --zombies 5 --frames many
CASES

run() { "$zedline" --store "$dir/store.db" bench horde --zombies 20 "$@"; }
run --frames 60 --json >"$dir/a.json" 2>"$dir/err" || { fail "first run"; cat "$dir/err"; }
run --frames 60 --json >"$dir/b.json" 2>"$dir/err" || { fail "second run"; cat "$dir/err"; }
run --frames 60 >"$dir/text" 2>"$dir/err" || { fail "text run"; cat "$dir/err"; }
grep -qF "chasing the player" "$dir/text" || { fail "text report"; cat "$dir/text"; }
# Ten seconds is long enough for the nearest to reach him and bite.
run --frames 600 --json >"$dir/long.json" 2>"$dir/err" || { fail "long run"; cat "$dir/err"; }

python3 - "$dir/a.json" "$dir/b.json" "$dir/long.json" <<'PY' || failures=$((failures + 1))
import json, sys
try:
    a, b, long = (json.load(open(f)) for f in sys.argv[1:4])
except ValueError as e:
    print("FAIL a run printed no JSON:", e)
    sys.exit(1)
problems = []
parts = ("navigation_ms", "physics_ms", "characters_ms", "animation_ms", "rest_ms")
for key in ("median_ms", "mean_ms") + parts:
    if not (isinstance(a.get(key), (int, float)) and a[key] >= 0):
        problems.append(f"{key} is {a.get(key)!r}")
if not a["median_ms"] > 0:
    problems.append("no time was measured")
for key in ("navigation_ms", "physics_ms", "characters_ms", "animation_ms"):
    if not a[key] > 0:
        problems.append(f"{key}: no time in that part, so it was not measured")
if abs(sum(a[k] for k in parts) - a["mean_ms"]) > 0.05 * a["mean_ms"] + 0.01:
    problems.append(f"the parts add up to {sum(a[k] for k in parts)}, not the mean {a['mean_ms']}")
if a["zombies"] != 20 or a["frames"] != 60:
    problems.append(f"{a['zombies']} zombies over {a['frames']} frames, wanted 20 over 60")
# Started 10 to 30 m out, three seconds into the hunt every zombie is after the player and on its way.
if a["chasing"] != 20:
    problems.append(f"{a['chasing']} of 20 zombies chasing the player")
if not 3 < a["mean_distance_m"] < 20:
    problems.append(f"mean distance {a['mean_distance_m']} m: the zombies did not close in")
if not (long["in_attack_range"] > 0 and long["bites_landed"] > 0):
    problems.append(f"after ten seconds {long['in_attack_range']} in reach and {long['bites_landed']} bites landed")
if not long["mean_distance_m"] < a["mean_distance_m"]:
    problems.append(f"no nearer after ten seconds: {long['mean_distance_m']} m against {a['mean_distance_m']} m")
for key in ("chasing", "in_attack_range", "bites_landed", "mean_distance_m"):
    if a[key] != b[key]:
        problems.append(f"{key}: {a[key]} then {b[key]} in the same run")
for p in problems:
    print("FAIL", p)
sys.exit(1 if problems else 0)
PY

[ "$failures" -eq 0 ] && echo "bench horde: all passed"
exit $((failures > 0))
