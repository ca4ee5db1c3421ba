#!/usr/bin/env bash
# Sets up, builds and runs the game. Arguments are passed to the game (see --help).
# Only the game and its content makers are built here; scripts/test.sh builds the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release --game
exec build/release/velmora "$@"
