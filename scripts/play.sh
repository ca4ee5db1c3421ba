#!/usr/bin/env bash
# Sets up, builds and runs the game. Arguments are passed to the game (see --help).
# Only the game and its content makers are built here; scripts/test.sh builds the rest.
# Without a display the game cannot open its window and says so. `scripts/play.sh --watch`
# then shows the game playing itself headless instead, on a scratch data folder that is removed
# afterwards, so the player's own saves are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release --game
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  if [[ "${1:-}" != "--watch" ]]; then
    echo "play: no display (DISPLAY is not set); the game needs a window." >&2
    echo "play: to watch it play itself headless on a scratch data folder: scripts/play.sh --watch" >&2
    exit 1
  fi
  shift
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-watch-XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  build/release/velmora --headless --autoplay --data-dir "$scratch/data" \
    --config-dir "$scratch/config" "$@"
  exit $?
fi
exec build/release/velmora "$@"
