#!/usr/bin/env bash
# The download fault matrix as one command: every fault of the test server (error statuses,
# resets, stalls, a trickle, short and wrong bodies, redirect loops, ...) met by the start-up's
# package path at the first start, with a good package on disk and with a damaged one, then a
# good answer. Prints one table: bad package stored, the error the player saw, next good
# answer stored. Builds the test program first when it is missing or out of date.
#   scripts/faults.sh [--build DIR] [test options, e.g. --gtest_filter='*Stall*' --gtest_repeat=5]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/debug
if [[ "${1:-}" == "--build" ]]; then
  build=$2
  shift 2
fi
if [[ ! -f "$build/build.ninja" ]]; then
  if [[ "$build" == "build/debug" ]]; then
    cmake --preset debug >/dev/null
  else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_BUILD_BENCHMARKS=OFF >/dev/null
  fi
fi
if ! output=$(cmake --build "$build" --target tests_faultmatrix 2>&1); then
  printf '%s\n' "$output" >&2
  echo "faults: building $build/tests_faultmatrix failed" >&2
  exit 2
fi
exec "$build/tests_faultmatrix" --gtest_brief=1 "$@"
