#!/usr/bin/env bash
# Records what the game does, so that a change meant to keep behaviour can be checked against it:
# the headless transcripts (text and JSON) of a table of seeds x episodes x levels, whole menu flows,
# and the screenshots of every screen. Compare two records with `diff -r A B` (the screenshots are
# drawn by the CPU renderer, so an unchanged game draws them byte for byte the same).
#   scripts/record-behaviour.sh OUT [BUILD]     (BUILD: default build/debug)
set -euo pipefail
out=${1:?usage: scripts/record-behaviour.sh OUT [BUILD]}
build=${2:-build/debug}
game=$(realpath "$build/velmora")
mkdir -p "$out/games" "$out/flows" "$out/screens"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() {   # name, then the game's arguments
  local name=$1; shift
  "$game" --headless --autoplay --data-dir "$scratch/$name/data" --config-dir "$scratch/$name/config" \
    "$@" >"$out/$name.txt" 2>/dev/null || echo "exit $?" >>"$out/$name.txt"
}
export -f run; export game out scratch

{
  for seed in 1 2 7; do
    for episode in 1 2 3; do
      for level in 1 5 11; do
        echo "games/s$seed-e$episode-l$level --seed $seed --episode $episode --level $level"
        echo "games/s$seed-e$episode-l$level-json --seed $seed --episode $episode --level $level --json"
      done
    done
    echo "flows/s$seed --seed $seed --games 4"
    echo "flows/s$seed-json --seed $seed --games 4 --json"
  done
} | xargs -P "$(nproc)" -L 1 bash -c 'run "$@"' _

for size in 960x540 1920x1080 540x960; do
  run "screens/flow-$size" --seed 1 --size "$size" --screenshots "$out/screens/$size"
done
echo "recorded $(find "$out" -type f | wc -l) files in $out"
