#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour sanitizers)
# in build/fuzz and runs each for a bounded time, starting from seeds made of the shipped data
# (data/lang, data/episodes, data/layouts, data/animations), a small package and the inputs
# saved by earlier finds (tests/fuzzing/inputs/<target>/). What a target finds is saved in
# build/fuzz/crashes; copy it into tests/fuzzing/inputs/<target>/ so the regression test
# replays it.
# Usage: scripts/fuzz.sh [seconds-per-target]   (default 10; a longer run: scripts/fuzz.sh 600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
case "$seconds" in
  '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [seconds-per-target]" >&2; exit 2 ;;
esac

build=build/fuzz
if ! grep -q 'VELMORA_FUZZ' CMakeLists.txt; then
  echo "fuzz: CMakeLists.txt has no VELMORA_FUZZ option, so there are no fuzz targets to build" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON \
  -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF >/dev/null

targets=()
for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build "$build" --target "${targets[@]}" velmora-pack

# Seeds, made afresh on every run; the corpus the fuzzer grows is kept between runs.
seeds="$build/seeds"
rm -rf "$seeds"
for target in "${targets[@]}"; do mkdir -p "$seeds/$target" "$build/corpus/$target"; done
cp data/episodes/*.json "$seeds/episode_fuzz/"
cp data/lang/*.json "$seeds/localization_fuzz/"
cp data/lang/*.json "$seeds/richtext_fuzz/"
cp data/layouts/*.json data/animations/*.json "$seeds/layout_fuzz/"
printf '%s' '<size=31><color=#1B93BA><b>Sensitivity:</b></color></size>' \
  >"$seeds/richtext_fuzz/card"
printf '%s' 'plain<b>bold<i>both</i></b>
<color=red>line</color>' >"$seeds/richtext_fuzz/nested"
printf '%s' '7:0|0|0|0|0|0|1' >"$seeds/saved_values_fuzz/photos"
printf '%s' 'MirelEp1/3' >"$seeds/saved_values_fuzz/level"
printf '%s' 'Ep1:57/100|Ep2:100/100||Ep3:0/10' >"$seeds/saved_values_fuzz/statistic"
printf '%s' '1' >"$seeds/saved_values_fuzz/language"
cat >"$seeds/settings_fuzz/settings.json" <<'EOF'
{
  "contentServer": "file:///home/me/velmora-content/",
  "adGameId": "4021771",
  "targetFrameRate": 2000,
  "developer": false,
  "analytics": true,
  "adStandIn": "normal"
}
EOF
# A small real package: two tiny clips made with ffmpeg, packed by velmora-pack.
if command -v ffmpeg >/dev/null; then
  clips="$build/seed-clips"
  rm -rf "$clips" && mkdir -p "$clips"
  for name in clip_a clip_b; do
    ffmpeg -loglevel error -y -f lavfi -i color=c=blue:s=16x16:r=5 -t 0.4 \
      -c:v libx264 -pix_fmt yuv420p "$clips/$name.mp4"
  done
  "$build/velmora-pack" "$clips" "$seeds/package_fuzz/small.pkg" >/dev/null
fi
for target in "${targets[@]}"; do
  if [ -d "tests/fuzzing/inputs/$target" ]; then
    cp -r "tests/fuzzing/inputs/$target/." "$seeds/$target/"
  fi
done

mkdir -p "$build/crashes"
failed=()
for target in "${targets[@]}"; do
  echo "fuzz: $target for ${seconds}s"
  if ! "$build/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/crashes/$target-" \
      "$build/corpus/$target" "$seeds/$target" >"$build/$target.log" 2>&1; then
    failed+=("$target")
    echo "fuzz: $target FOUND A FAULT (log: $build/$target.log)"
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$build/$target.log" |
    sed 's/^/  /' || true
done

if ((${#failed[@]})); then
  echo "fuzz: faults in ${failed[*]}; inputs in $build/crashes"
  exit 1
fi
echo "fuzz: no fault in ${#targets[@]} targets"
