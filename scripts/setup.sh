#!/usr/bin/env bash
# Installs what the build needs from Debian's packages (only what is missing, quietly), then
# configures and builds the given preset (debug unless told otherwise) and makes the
# placeholder content. One line per stage; the tools' own output goes to a log in the build
# folder and is shown only when a stage fails.
# Usage: scripts/setup.sh [preset] [--game]
#   --game   build only what the game needs to run (the game, the content and sound makers),
#            not the test suites and benchmarks
#   --packages-only   install what is missing, then stop (CI's checks before the build)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=debug
targets=()
packages_only=false
for argument in "$@"; do
  case "$argument" in
    --packages-only) packages_only=true ;;
    --game) targets=(velmora velmora-demo-content velmora-sounds) ;;
    *) preset=$argument ;;
  esac
done
build_dir=build/$preset
log=$build_dir/setup.log

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg
  libcurl4-openssl-dev curl libsqlite3-dev sqlite3 libzip-dev libssl-dev nlohmann-json3-dev
  fonts-dejavu-core xvfb nginx-light clang libclang-rt-dev clang-format clang-tidy python3 dpkg-dev file
)

# A stage that fails shows what its tool said.
fail() {
  echo "setup: $1 failed; the last lines of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
else
  echo "setup: installing: every package is there"
fi
$packages_only && exit 0

mkdir -p "$build_dir"
: > "$log"
echo "setup: configuring $preset"
cmake --preset "$preset" -DVELMORA_WARNINGS_AS_ERRORS="${VELMORA_WERROR:-OFF}" >>"$log" 2>&1 ||
  fail "configuring"

# Ninja numbers its steps "[n/N]"; the stage's line shows the latest, rewritten in place on a
# terminal and printed once at the end otherwise.
building="setup: building ${targets[*]:-everything}"
build_arguments=(--build --preset "$preset")
((${#targets[@]})) && build_arguments+=(--target "${targets[@]}")
progress=""
set +e
cmake "${build_arguments[@]}" 2>&1 | while IFS= read -r line; do
  printf '%s\n' "$line" >>"$log"
  if [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
    progress="${BASH_REMATCH[1]}/${BASH_REMATCH[2]}"
    [ -t 1 ] && printf '\r%s %s' "$building" "$progress"
  fi
done
status=${PIPESTATUS[0]}
set -e
if [ -t 1 ]; then
  printf '\r%s: done\n' "$building"
else
  echo "$building: done"
fi
((status == 0)) || fail "building"

# The placeholder episode packages a fresh clone plays with (the default content server is
# this folder). Remade only when the episode data or the maker is newer than the packages.
made=()
packages_dir=build/demo-packages
if [ -x "$build_dir/velmora-demo-content" ]; then
  newest_data=$(find data/episodes "$build_dir/velmora-demo-content" -type f -newer "$packages_dir/.made" 2>/dev/null | head -n 1 || true)
  if [ ! -f "$packages_dir/.made" ] || [ -n "$newest_data" ]; then
    "$build_dir/velmora-demo-content" --out "$packages_dir" >>"$log" 2>&1 ||
      fail "making the demo episode packages"
    touch "$packages_dir/.made"
    made+=("episode packages")
  fi
fi

# The placeholder sounds the window plays (cues and menu music, synthesised). Remade only when
# the maker is newer than they are.
sounds_dir=build/demo-sounds
if [ -x "$build_dir/velmora-sounds" ]; then
  if [ ! -f "$sounds_dir/.made" ] || [ -n "$(find "$build_dir/velmora-sounds" -newer "$sounds_dir/.made" 2>/dev/null)" ]; then
    "$build_dir/velmora-sounds" --out "$sounds_dir" >>"$log" 2>&1 || fail "making the demo sounds"
    touch "$sounds_dir/.made"
    made+=("sounds")
  fi
fi
if ((${#made[@]})); then
  echo "setup: making content: $(IFS=,; echo "${made[*]}" | sed 's/,/, /g')"
else
  echo "setup: making content: up to date"
fi
