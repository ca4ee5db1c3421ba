#!/usr/bin/env bash
# Kills headless autoplay games with SIGKILL at seeded random moments and checks the store
# after every kill (integrity, and every printed win still saved); every fourth round kills a
# start-up that downloads and installs content packages instead, and checks that no partial
# package is ever stored. 200 kills by default; --quick makes it 20. Other options go to the
# harness (--kills N, --seed N, --download-every N, --verbose).
#   scripts/crashtest.sh [--build DIR] [--quick] [options]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/debug
if [[ "${1:-}" == "--build" ]]; then
  build=$2
  shift 2
fi
if [[ ! -x "$build/velmora" ]]; then
  echo "crashtest: $build/velmora is missing; build it first (scripts/test.sh debug)" >&2
  exit 2
fi
exec python3 tools/velmora-crashtest/crashtest.py --velmora "$build/velmora" \
  --work "${TMPDIR:-/tmp}/velmora-crashtest-$$" "$@"
