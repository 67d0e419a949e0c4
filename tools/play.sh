#!/usr/bin/env bash
# `make play`: starts the game; without a display it says so and runs headless.
set -euo pipefail
zedline=${1:?usage: play.sh PATH-TO-ZEDLINE}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found; running headless"
  exec "$zedline" play --headless
fi
exec "$zedline" play
