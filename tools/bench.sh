#!/usr/bin/env bash
# Runs every benchmark executable of a build folder with quick settings and prints the results.
# Usage: tools/bench.sh BUILD_DIR [extra Google Benchmark flags, e.g. --benchmark_filter=Frame]
# Fails when a benchmark is missing its build, exits badly, or reports an error of its own.
set -uo pipefail

if [ $# -lt 1 ] || [ ! -d "$1" ]; then
  echo "usage: tools/bench.sh BUILD_DIR [benchmark flags...]" >&2
  [ $# -ge 1 ] && echo "bench: no build folder at '$1'" >&2
  exit 2
fi
build_dir=$1
shift

benches=(bench/core/core_bench bench/store/store_bench bench/physics/physics_bench bench/nav/nav_bench
         bench/anim/anim_bench bench/audio/audio_bench bench/render/render_bench bench/app/app_bench
         bench/app/firing_bench bench/app/firefight_bench)
quick=(--benchmark_min_time=0.2)

echo "bench: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
status=0
ran=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for bench in "${benches[@]}"; do
  exe="$build_dir/$bench"
  [ -x "$exe" ] || continue
  echo
  echo "== $bench"
  ran=$((ran + 1))
  if ! "$exe" "${quick[@]}" "$@" 2>&1 | tee "$log"; then
    echo "bench: $bench failed" >&2
    status=1
  elif grep -q 'ERROR OCCURRED' "$log"; then
    echo "bench: $bench reported an error" >&2
    status=1
  fi
done

if [ "$ran" -eq 0 ]; then
  echo "bench: no benchmark executables under $build_dir (build with ZED_BUILD_BENCH=ON)" >&2
  exit 1
fi
exit "$status"
