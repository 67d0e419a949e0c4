#!/usr/bin/env bash
# Installs the Debian packages Zedline needs to build, play and test; only those missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build ccache pkg-config python3
  # engine libraries
  libsqlite3-dev nlohmann-json3-dev libcli11-dev libglm-dev
  libbullet-dev librecast-dev libopenal-dev libstb-dev
  # window, drawing, text; software GL and a virtual display for screenshots and window tests
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core xvfb xauth
  # tests and benchmarks; clang with libFuzzer for the fuzz targets
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
