#!/usr/bin/env bash
# Plays 500 headless autoplay games back to back in one velmora process, through the real menu
# (back to the menu after each visit, the next level drawn among the open ones), and reports
# its resident memory and open file handles after every game, after the warm-up and at the end
# (flat or not), and, in the sanitizer build, LeakSanitizer's report. --quick plays 20 games;
# --direct starts each game straight from the menu stand-in (--episode, --level).
#   scripts/soak.sh [--build DIR] [--quick] [--games N] [--seed N] [--direct [--level N]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/debug
if [[ "${1:-}" == "--build" ]]; then
  build=$2
  shift 2
fi
if [[ ! -x "$build/velmora" ]]; then
  echo "soak: $build/velmora is missing; build it first (scripts/test.sh debug)" >&2
  exit 2
fi
exec python3 tools/velmora-soak/soak.py --velmora "$build/velmora" \
  --work "${TMPDIR:-/tmp}/velmora-soak-$$" "$@"
