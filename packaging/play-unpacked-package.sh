#!/usr/bin/env bash
# Makes the .deb, unpacks it into a scratch folder with dpkg-deb -x and plays the headless flow
# (start-up, menu, the downloads from the packaged content, a game to its result) with the
# unpacked executable, while the source tree and the build folder are hidden behind an empty
# folder (a private mount namespace): the game may reach nothing but the unpacked tree.
# Usage: play-unpacked-package.sh CMAKE BUILD_DIR SOURCE_DIR
# Exit status 77 (skipped) where no mount namespace can be made.
set -euo pipefail
cmake=$1 build=$2 source=$3

"$cmake" --build "$build" --target deb >/dev/null
shopt -s nullglob
debs=("$build"/packages/velmora_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one .deb in $build/packages, found ${#debs[@]}"; exit 1; }
deb=${debs[0]}

scratch=$(mktemp -d /tmp/velmora-unpacked-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/root" "$scratch/empty" "$scratch/home"
dpkg-deb -x "$deb" "$scratch/root"
echo "files of $(basename "$deb"):"
dpkg-deb -c "$deb" | awk '{print "  " $6}'

if ! unshare --mount --map-root-user true 2>/dev/null; then
  echo "no private mount namespace here (unshare --mount --map-root-user); cannot hide the source tree"
  exit 77
fi

game=$scratch/root/usr/bin/velmora
# The source tree (and the build folder inside it) is an empty folder for the game; its home and
# XDG folders are scratch folders too.
unshare --mount --map-root-user bash -c '
  set -e
  mount --bind "$1" "$2"
  if [ -e "$2/CMakeLists.txt" ]; then echo "the source tree is still in reach"; exit 1; fi
  cd "$3"
  HOME="$3/home" XDG_CONFIG_HOME="$3/home/.config" XDG_DATA_HOME="$3/home/.local/share" \
    "$4" --headless --autoplay --seed 5
' hide "$scratch/empty" "$source" "$scratch" "$game" | tee "$scratch/transcript"

grep -Eq '^result [A-Za-z]+: score [0-9]+ of [0-9]+ after [0-9]+ moves' "$scratch/transcript" ||
  { echo "the unpacked game did not play a game to its result"; exit 1; }
# The game works its content location out at each start and writes no default into the
# settings; its log says which it used, and that must be the unpacked tree's.
log=$scratch/home/.local/share/velmora/velmora.log
grep -q "Content server: file://$scratch/root/usr/share/velmora/demo-packages/" "$log" ||
  { echo "the content server is not the unpacked tree's:"; grep "Content server" "$log"; exit 1; }
if [ -e "$scratch/home/.config/velmora/settings.json" ] &&
   grep -q contentServer "$scratch/home/.config/velmora/settings.json"; then
  echo "the game wrote a content location into the player's settings"; exit 1
fi
ls "$scratch"/home/.local/share/velmora/Mirel >/dev/null ||
  { echo "no package was asked for from the unpacked tree"; exit 1; }
echo "played from the unpacked tree alone"
