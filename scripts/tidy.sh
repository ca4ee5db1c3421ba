#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over every C++ source file of the project,
# from the compile commands of a configured build (default build/debug), on every core.
# Exit 1 on any finding.   scripts/tidy.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
[ -f "$build/compile_commands.json" ] || { echo "tidy: configure $build first" >&2; exit 2; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# GCC's own warning options mean nothing to clang: it is told to let them pass.
# Every file the build compiles (the headers through the .clang-tidy header filter).
files=$(grep -c '"file":' "$build/compile_commands.json")
if run-clang-tidy -quiet -p "$build" -j "$(nproc)" -extra-arg=-Wno-unknown-warning-option \
     >"$log" 2>&1; then
  echo "tidy: $files files and the headers they include, no finding"
else
  grep -E 'warning:|error:' "$log" | sort -u | head -n 200
  echo "tidy: findings above (the whole output: rerun scripts/tidy.sh)" >&2
  exit 1
fi
