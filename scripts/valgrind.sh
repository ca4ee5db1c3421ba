#!/usr/bin/env bash
# Memory checks where the address sanitizer is blind: inside FFmpeg's libraries, which are not
# instrumented, so a conversion that writes past its buffer there goes unseen by ASan. valgrind
# memcheck runs the FFmpeg cases of the media tests, then `velmora-pack --check` over every
# clip of the demo packages (when this velmora-pack has --check); any error fails the run.
#   scripts/valgrind.sh [--build DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/debug
if [[ "${1:-}" == "--build" ]]; then
  build=$2
  shift 2
fi
if ! command -v valgrind >/dev/null; then
  echo "valgrind: valgrind is not installed (apt-get install valgrind)" >&2
  exit 2
fi
[[ -f "$build/build.ninja" ]] || cmake --preset debug >/dev/null
if ! output=$(cmake --build "$build" -j4 --target tests_media velmora-pack 2>&1); then
  printf '%s\n' "$output" >&2
  echo "valgrind: building tests_media and velmora-pack in $build failed" >&2
  exit 2
fi
memcheck=(valgrind --tool=memcheck --error-exitcode=1 --quiet)

echo "valgrind: the FFmpeg cases of tests_media"
"${memcheck[@]}" "$build/tests_media" --gtest_brief=1 --gtest_filter='Ffmpeg*:*/Ffmpeg*'

if ! "$build/velmora-pack" --help 2>&1 | grep -q -- '--check'; then
  echo "valgrind: velmora-pack has no --check yet; its clips are not checked"
  exit 0
fi
packages=build/demo-packages
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
count=0
while IFS= read -r -d '' package; do
  folder="$scratch/$count"
  python3 -m zipfile -e "$package" "$folder"
  count=$((count + 1))
done < <(find -L "$packages" -type f ! -name '.*' -print0)
mapfile -d '' clips < <(find "$scratch" -name '*.mp4' -print0)
if [[ ${#clips[@]} -eq 0 ]]; then
  echo "valgrind: no clips in $packages (run scripts/setup.sh first)" >&2
  exit 2
fi
echo "valgrind: velmora-pack --check over ${#clips[@]} demo clips of $count packages"
"${memcheck[@]}" "$build/velmora-pack" --check "${clips[@]}" >/dev/null
echo "valgrind: clean"
