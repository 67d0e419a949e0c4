#!/usr/bin/env bash
# `make play`: starts the game. Without a display the game says so itself and plays headless.
set -euo pipefail
zedline=${1:?usage: play.sh PATH-TO-ZEDLINE}
exec "$zedline" play
