#!/usr/bin/env bash
# The game's start as a player meets it: a second game on a data folder that is in use, a start
# without a display, and a first start that leaves the settings folder as it found it.
#   tests/app/velmora_start_test.sh path/to/velmora
set -uo pipefail
velmora=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-start-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A second start on a folder whose lock is held says so and ends at once, non-zero.
mkdir -p "$scratch/data"
# The holder says when it has the lock: a loaded machine can take far longer than any fixed
# pause to start it, and a second start before that would simply play.
python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "w"); fcntl.flock(f, fcntl.LOCK_EX)
open(sys.argv[2], "w").close(); time.sleep(60)' "$scratch/data/velmora.lock" "$scratch/held" &
holder=$!
for _ in $(seq 200); do [ -e "$scratch/held" ] && break; sleep 0.05; done
[ -e "$scratch/held" ] || fail "the lock holder did not take the lock within 10 s"
start=$(date +%s%N)
output=$(timeout 5 "$velmora" --headless --autoplay --data-dir "$scratch/data" \
  --config-dir "$scratch/config" 2>&1)
status=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null
[[ $status -ne 0 && $status -ne 124 ]] || fail "second start ended with status $status"
[[ $output == *"already running"* ]] || fail "second start said: $output"
[[ ! -e "$scratch/data/store.sqlite" ]] || fail "second start opened the store"
echo "second start: status $status after $elapsed_ms ms: $output"

# Once the holder is gone the folder is free again (the lock died with it).
"$velmora" --headless --frames 5 --data-dir "$scratch/data" --config-dir "$scratch/config" \
  >/dev/null 2>&1 || fail "start after the holder ended failed"

# No display: the game says so and exits non-zero without playing.
output=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 20 "$velmora" \
  --data-dir "$scratch/nodisplay" --config-dir "$scratch/config" 2>&1)
status=$?
[[ $status -ne 0 && $status -ne 124 ]] || fail "start without a display ended with status $status"
[[ $output == *"needs a display"* ]] || fail "start without a display said: $output"
[[ $output != *"result "* ]] || fail "start without a display played a game: $output"
echo "no display: status $status: $output"

# The settings file is the player's: a start never writes it.
[[ ! -e "$scratch/config/settings.json" ]] || fail "a start wrote $scratch/config/settings.json"

# A settings file of an earlier version that pinned another clone's demo packages, since moved:
# the start says so and uses this copy's own, instead of failing to fetch every package.
mkdir -p "$scratch/pinned"
echo '{"contentServer": "file:///gone/velmora-clone/build/demo-packages/"}' \
  > "$scratch/pinned/settings.json"
output=$("$velmora" --headless --frames 20000 --data-dir "$scratch/pinned-data" \
  --config-dir "$scratch/pinned" 2>&1)
[[ $output == *"no longer exists"* ]] || fail "a pinned, vanished content folder said: $output"
[[ -e "$scratch/pinned-data/Mirel/mirel" ]] || fail "the demo package was not fetched: $output"
[[ $(cat "$scratch/pinned/settings.json") == *"/gone/velmora-clone/"* ]] ||
  fail "the player's settings file was changed"

exit $((failures > 0))
