#!/usr/bin/env bash
# The game in a window (on the X display this runs under) opens with the size and place its
# settings file gives, plays at its volumes and frame-rate cap, and writes them back as it was
# left, the file's other fields untouched.
# Usage: opens-as-it-was-left.sh VELMORA
set -euo pipefail
game=$1
scratch=$(mktemp -d /tmp/velmora-window-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/config"
cat > "$scratch/config/settings.json" <<'JSON'
{"adStandIn": "fails", "windowWidth": 800, "windowHeight": 600, "windowX": 100, "windowY": 50,
 "musicVolume": 40, "effectsVolume": 65, "frameRateCap": 30}
JSON
SDL_AUDIODRIVER=dummy "$game" --frames 5 --data-dir "$scratch/data" --config-dir "$scratch/config"
python3 - "$scratch/config/settings.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
keys = ("windowWidth", "windowHeight", "windowX", "windowY", "fullscreen", "musicVolume",
        "effectsVolume", "frameRateCap")
left = {k: s[k] for k in keys}
want = {"windowWidth": 800, "windowHeight": 600, "windowX": 100, "windowY": 50, "fullscreen": False,
        "musicVolume": 40, "effectsVolume": 65, "frameRateCap": 30}
if left != want or s["adStandIn"] != "fails":
    sys.exit(f"the window was left as {left}, the file holds {s}")
print("opened and left as the settings said")
PY
