#!/usr/bin/env bash
# Installs what the build needs from Debian's packages (only what is missing, quietly), then
# configures and builds the given preset (debug unless told otherwise).
# Usage: scripts/setup.sh [preset]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg
  libcurl4-openssl-dev curl libsqlite3-dev sqlite3 libzip-dev libssl-dev nlohmann-json3-dev
  fonts-dejavu-core xvfb nginx-light clang libclang-rt-dev python3
)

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
fi

cmake --preset "$preset" -DVELMORA_WARNINGS_AS_ERRORS="${VELMORA_WERROR:-OFF}" >/dev/null
cmake --build --preset "$preset"

# The placeholder episode packages a fresh clone plays with (the default content server is
# this folder). Remade only when the episode data or the maker is newer than the packages.
packages_dir=build/demo-packages
if [ -x "build/$preset/velmora-demo-content" ]; then
  newest_data=$(find data/episodes "build/$preset/velmora-demo-content" -type f -newer "$packages_dir/.made" 2>/dev/null | head -n 1 || true)
  if [ ! -f "$packages_dir/.made" ] || [ -n "$newest_data" ]; then
    echo "setup: making the demo episode packages"
    "build/$preset/velmora-demo-content" --out "$packages_dir" >/dev/null
    touch "$packages_dir/.made"
  fi
fi

# The placeholder sounds the window plays (cues and menu music, synthesised). Remade only when
# the maker is newer than they are.
sounds_dir=build/demo-sounds
if [ -x "build/$preset/velmora-sounds" ]; then
  if [ ! -f "$sounds_dir/.made" ] || [ -n "$(find "build/$preset/velmora-sounds" -newer "$sounds_dir/.made" 2>/dev/null)" ]; then
    echo "setup: making the demo sounds"
    "build/$preset/velmora-sounds" --out "$sounds_dir" >/dev/null
    touch "$sounds_dir/.made"
  fi
fi
