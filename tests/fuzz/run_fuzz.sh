#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in their own build folder, then runs each for a
# bounded time on a copy of its seed corpus. Fails on the first crash, leak, hang or undefined
# behaviour, naming the input that caused it.
#   run_fuzz.sh [--build-dir DIR] [--build-only | --no-build] [--seconds N] [content|input_script|store_open ...]
# --no-build runs what an earlier --build-only made (CTest builds once, then runs the targets side by side).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build_dir="$root/build/fuzz"
seconds=20
build_only=false
no_build=false
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build_dir="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --build-only) build_only=true; shift ;;
    --no-build) no_build=true; shift ;;
    content|input_script|store_open) targets+=("$1"); shift ;;
    *) echo "run_fuzz: unknown argument \"$1\"" >&2; exit 2 ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(content input_script store_open)

# The longest input each target is given: deep nesting needs room, stores are a few pages.
declare -A max_len=([content]=65536 [input_script]=16384 [store_open]=65536)

if ! command -v clang++ >/dev/null; then
  echo "run_fuzz: clang++ is missing; tools/setup.sh installs it" >&2
  exit 1
fi

build() {
  if [ ! -f "$build_dir/build.ninja" ]; then
    CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" cmake -S "$root" -B "$build_dir" -G Ninja \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DZED_FUZZ=ON -DZED_BUILD_TESTS=OFF -DZED_BUILD_BENCH=OFF >/dev/null
  fi
  CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" cmake --build "$build_dir" -j "$(nproc)" \
    --target fuzz_content fuzz_input_script fuzz_store_open
}

if $build_only; then
  build
  exit 0
fi
$no_build || build

status=0
for target in "${targets[@]}"; do
  corpus="$build_dir/corpus/$target"
  artifacts="$build_dir/artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  echo "run_fuzz: $target for ${seconds} s"
  # New finds go to the build folder's corpus; the seeds in tests/fuzz stay as they are.
  if ! "$build_dir/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="${max_len[$target]}" -print_final_stats=1 -artifact_prefix="$artifacts" \
      "$corpus" "$root/tests/fuzz/corpus/$target" 2>"$build_dir/$target.log"; then
    tail -n 60 "$build_dir/$target.log" >&2
    echo "run_fuzz: $target failed; the input is in $artifacts" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "$build_dir/$target.log" || true
  fi
done
exit $status
