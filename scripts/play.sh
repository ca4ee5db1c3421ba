#!/usr/bin/env bash
# Sets up, builds and runs the game. Arguments are passed to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
exec build/release/velmora "$@"
