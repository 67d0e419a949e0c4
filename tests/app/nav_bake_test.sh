#!/usr/bin/env bash
# End to end: the build's baked navigation meshes are what `zedline bake-nav` makes, every mission
# loads its mesh from them, and a missing or damaged one falls back to a build with a log line.
set -u
zedline=$1
content=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
. "$here/run_checks.sh"
shipped=$(dirname "$zedline")/navcache

check "bake" 0 "$zedline" --content "$content" bake-nav --out "$dir/baked"
for m in 1 2 3 4 5 6 7 8 9; do expect_text "bake mission $m" "$dir/out" "mission $m: "; done
if diff <(ls "$shipped") <(ls "$dir/baked") >/dev/null; then pass; else
  fail "the build's meshes are not the ones bake-nav makes: $(ls "$shipped") against $(ls "$dir/baked")"; fi

# Baked again: what is there is reused, and a mesh no level uses goes.
cp "$(ls "$dir"/baked/*.navmesh | head -1)" "$dir/baked/0000000000000000.navmesh"
check "bake again" 0 "$zedline" --content "$content" bake-nav --out "$dir/baked"
expect_text "reused" "$dir/out" "mission 1: up to date"
expect_text "unused removed" "$dir/out" "(1 unused meshes removed)"

# A folder that cannot be written is a failure, not a bake.
touch "$dir/plain"
check "unwritable folder" 1 "$zedline" --content "$content" bake-nav --out "$dir/plain/navcache"
expect_text "unwritable folder said" "$dir/err" "could not be written"

# Each mission's first load in a fresh process, its mesh read from the build's folder.
for m in 1 2 3 4 5 6 7 8 9; do
  check "mission $m loads" 0 "$zedline" --content "$content" --store "$dir/s$m.db" run --mission "$m" --seconds 0.05 --json
  json_check "mission $m reads its baked mesh" "$dir/out" \
    "j['mission'] == $m and not any('navigation' in l for l in j['log'])"
done

# The same executable beside no meshes, then beside damaged ones: the level builds its own.
mkdir "$dir/bin"
cp "$zedline" "$dir/bin/zedline"
check "no meshes" 0 "$dir/bin/zedline" --content "$content" --store "$dir/none.db" run --mission 1 --seconds 0.05 --json
json_check "no meshes: said and built" "$dir/out" \
  "j['outcome'] == 'running' and any(l.startswith('navigation cache: no shipped mesh ') for l in j['log'])"
cp -r "$shipped" "$dir/bin/navcache"
for f in "$dir"/bin/navcache/*.navmesh; do printf 'damaged' | dd of="$f" bs=1 seek=100 conv=notrunc 2>/dev/null; done
check "damaged meshes" 0 "$dir/bin/zedline" --content "$content" --store "$dir/bad.db" run --mission 1 --seconds 0.05 --json
json_check "damaged meshes: said and built" "$dir/out" \
  "j['outcome'] == 'running' and any(l.startswith('navigation cache: ignoring ') for l in j['log'])"

finish
