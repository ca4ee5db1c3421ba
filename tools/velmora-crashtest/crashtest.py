#!/usr/bin/env python3
"""Kills headless autoplay games at seeded random moments and checks that nothing saved is lost.

Every round starts `velmora --headless --autoplay` on the same data folder, lets it play for a
random time and kills it with SIGKILL. Then the store is opened (as the game opens it) and must
pass SQLite's `PRAGMA integrity_check`, and every win whose result line the game had printed
before the kill must still be saved: the level key won, the coins of a first win, the statistic
row, the photo the level opens. A result line is printed only after the game has written those
values (they are written when the win is declared, the line once the final window has grown
in), so a printed win that is not in the store is a lost write. The game's output is line
buffered (stdbuf) so that what it printed reaches the pipe before the kill.

What a later game may change on purpose is not counted as lost: a win of a level opens the
next level again (its key back to 0) even when that one had been won, and statistic rows of
games that were killed after their row was written but before their line are extra rows.

Every --download-every'th round is a download round instead: some of the girls' content
packages are removed from the data folder and `velmora --headless` (the menu's start-up, which
downloads them from the file:// demo server and installs them) is killed at a random moment,
mostly while a transfer or its install is under way. After each, a package file that is there
must be byte for byte the server's package: a part file may be left behind, but it is never
what the game loads.

Counts printed at the end: kills, integrity failures, lost wins, kills inside a download,
partial packages. Exit status 0 only when the failures are 0 and every kill happened.
"""

import hashlib

import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import threading
import time
from pathlib import Path

SIGNATURE = "MirelEp1"
GIRLS = ["Mirel", "Zanne", "Sorel"]
WIN_COINS = 5
SOURCE = Path(__file__).resolve().parents[2]


def read_store(path):
    """Opens the store; returns (integrity problems, values by key)."""
    if not path.exists():
        return [], {}
    db = sqlite3.connect(str(path), timeout=5)
    try:
        rows = db.execute("PRAGMA integrity_check").fetchall()
        problems = [r[0] for r in rows if r[0] != "ok"]
        values = dict(db.execute("SELECT name, value FROM preferences").fetchall())
    except sqlite3.DatabaseError as error:
        return [str(error)], {}
    finally:
        db.close()
    return problems, values


def photo_flags(text):
    """The unlocked flags of a photo record "count:f|f|...", or None when it is not whole."""
    if not isinstance(text, str) or ":" not in text:
        return None
    count, _, flags = text.partition(":")
    parts = flags.split("|") if flags else []
    if not count.isdigit() or int(count) != len(parts) or any(p not in ("0", "1") for p in parts):
        return None
    return [p == "1" for p in parts]


def statistic_rows(values):
    text = values.get("Statistic")
    return text.split("|") if isinstance(text, str) and text else []


def level_photos():
    """Menu level number -> photo index the level's win opens, from the episode's data."""
    data = json.loads((SOURCE / "data" / "episodes" / (SIGNATURE + ".json")).read_text())
    photos = {}
    for entry in data.get("photosAchives", []):
        level, _, photo = entry.partition("/")
        photos[int(level)] = int(photo)
    return photos


class Round:
    """One started game process and the lines it printed."""

    def __init__(self, command):
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True)
        self.lines = []
        self.errors = []
        self.readers = [threading.Thread(target=self._read, args=(self.process.stdout, self.lines)),
                        threading.Thread(target=self._read, args=(self.process.stderr, self.errors))]
        for reader in self.readers:
            reader.start()

    @staticmethod
    def _read(stream, into):
        for line in stream:
            into.append(line.rstrip("\n"))

    def kill_after(self, seconds, before_kill=None):
        """SIGKILL after seconds; False when the process had ended by itself before."""
        try:
            self.process.wait(timeout=seconds)
            killed = False
        except subprocess.TimeoutExpired:
            if before_kill:
                before_kill()
            os.kill(self.process.pid, signal.SIGKILL)
            self.process.wait()
            killed = True
        for reader in self.readers:
            reader.join()
        return killed


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def part_files(data):
    return [p for girl in GIRLS for p in (data / girl).glob("*.part")] if data.exists() else []


def part_states(data):
    """Each part file with its size and change time: a transfer under way changes them."""
    states = {}
    for part in part_files(data):
        try:
            info = part.stat()
        except FileNotFoundError:
            continue
        states[part] = (info.st_size, info.st_mtime_ns)
    return states


def transfer_under_way(data, earlier):
    return any(earlier.get(p) != state for p, state in part_states(data).items())


def parse_result(line):
    """(result name, score text, level) of a result line, or None."""
    if not line.startswith("result "):
        return None
    name = line[len("result "):].split(":", 1)[0]
    score = line.split("score ", 1)[1].split(" ", 1)[0]
    level = int(line.rsplit("level ", 1)[1].rstrip(")"))
    return name, score, level


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--velmora", default=str(SOURCE / "build" / "debug" / "velmora"))
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=20261223)
    parser.add_argument("--work", default="/tmp/velmora-crashtest")
    parser.add_argument("--quick", action="store_true", help="20 kills instead of 200")
    parser.add_argument("--max-delay", type=float, default=1.2,
                        help="longest time a game runs before it is killed, seconds")
    parser.add_argument("--download-every", type=int, default=4,
                        help="every Nth round kills a start-up that downloads packages (0: none)")
    parser.add_argument("--packages", default=str(SOURCE / "build" / "demo-packages"),
                        help="the demo packages the game downloads (its default content server)")
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--prove-detection", action="store_true",
                        help="after each kill delete the first level's key, as a lost write "
                             "would; the run must then report lost wins")
    options = parser.parse_args()
    kills_wanted = 20 if options.quick else options.kills

    work = Path(options.work)
    data, config = work / "data", work / "config"
    if work.exists():
        subprocess.run(["rm", "-rf", str(work)], check=True)
    data.mkdir(parents=True)
    config.mkdir(parents=True)
    store = data / "store.sqlite"
    photos = level_photos()
    chooser = random.Random(options.seed)

    kills = integrity_failures = lost_wins = printed_wins = printed_results = ended = 0
    failed_starts = 0
    between = 0  # kills after a game's saves and before its result line
    won_levels = set()   # menu levels whose win was printed at some point
    seen_photos = []     # photos seen unlocked after an earlier kill never lock again
    problems = []
    _, before = read_store(store)

    def fail(kind, text):
        problems.append(f"kill {kills}: {kind}: {text}")

    served = {girl: digest(Path(options.packages) / girl / girl.lower()) for girl in GIRLS
              if (Path(options.packages) / girl / girl.lower()).exists()}
    download_rounds = download_kills = in_download = partial_packages = leftover_parts = 0

    def download_round():
        nonlocal kills, ended, failed_starts, download_rounds, download_kills, in_download
        nonlocal partial_packages, leftover_parts, integrity_failures
        download_rounds += 1
        gone = [g for g in GIRLS if chooser.random() < 0.6] or [chooser.choice(GIRLS)]
        for girl in gone:
            package = data / girl / girl.lower()
            if package.exists():
                package.unlink()
        # Most kills wait for a transfer to start (its part file appears) and then a seeded
        # moment of its transfer, check or install; the others fall anywhere in the start-up.
        during = chooser.random() < 0.8
        delay = chooser.uniform(0.0, 0.012) if during else chooser.uniform(0.0, 0.6)
        command = [options.velmora, "--headless", "--frames", "3000",
                   "--data-dir", str(data), "--config-dir", str(config)]
        # Part files left by earlier kills are kept: the next transfer must empty them, and
        # none may ever be loaded. Only a part file that changes shows a transfer under way.
        earlier = part_states(data)
        game = Round(command)
        if during:
            deadline = time.monotonic() + 5
            while (not transfer_under_way(data, earlier) and game.process.poll() is None
                   and time.monotonic() < deadline):
                time.sleep(0.001)
        seen = []
        if game.kill_after(delay, lambda: seen.append(transfer_under_way(data, earlier))):
            kills += 1
            download_kills += 1
            if seen and seen[0]:
                in_download += 1
        else:
            ended += 1
            if game.process.returncode != 0:
                failed_starts += 1
                fail("start", f"download start ended with status {game.process.returncode}: "
                              + " / ".join(game.errors[-3:]))
            for girl in GIRLS:
                if girl in served and not (data / girl / girl.lower()).exists():
                    fail("download", f"{girl}'s package missing after a start that ran out")
                    partial_packages += 1
        for girl in GIRLS:
            package = data / girl / girl.lower()
            if package.exists() and girl in served and digest(package) != served[girl]:
                fail("package", f"{package} is not the server's package")
                partial_packages += 1
        leftover_parts = len(part_files(data))
        integrity, _ = read_store(store)
        if integrity:
            integrity_failures += 1
            fail("integrity_check", "; ".join(integrity[:5]))
        if options.verbose:
            print(f"round {rounds}: download of {', '.join(gone)} killed after {delay:.3f} s, "
                  f"inside a transfer: {bool(seen and seen[0])}", flush=True)

    rounds = 0
    while kills < kills_wanted and rounds < kills_wanted * 3:
        rounds += 1
        if options.download_every and rounds % options.download_every == 0 and served:
            download_round()
            _, before = read_store(store)
            continue
        # Mostly the easy levels, where the bot wins often; now and then a harder one.
        level = chooser.choice([1, 1, 2, 2, 3, 4, 5, 6, 8, 11])
        seed = chooser.randrange(1, 1 << 31)
        delay = chooser.uniform(0.0, options.max_delay)
        command = ["stdbuf", "-oL", "-eL", options.velmora, "--headless", "--autoplay",
                   "--episode", "1", "--level", str(level), "--seed", str(seed), "--games", "50",
                   "--data-dir", str(data), "--config-dir", str(config)]
        game = Round(command)
        if game.kill_after(delay):
            kills += 1
        else:
            ended += 1
            if game.process.returncode != 0:
                failed_starts += 1
                fail("start", f"velmora ended with status {game.process.returncode}: "
                              + " / ".join(game.errors[-3:]))
        for line in game.errors:
            if "damaged" in line or "could not be opened" in line:
                fail("store", line)
                integrity_failures += 1

        if options.prove_detection and store.exists():
            db = sqlite3.connect(str(store))
            db.execute("DELETE FROM preferences WHERE name = ?", (f"{SIGNATURE}/0",))
            db.commit()
            db.close()
        integrity, after = read_store(store)
        if integrity:
            integrity_failures += 1
            fail("integrity_check", "; ".join(integrity[:5]))

        results = [r for r in (parse_result(l) for l in game.lines) if r]
        wins = [r for r in results if r[0].startswith("Win")]
        printed_results += len(results)
        printed_wins += len(wins)
        lost_here = 0

        # Statistic rows: the earlier ones kept as they were, one more per printed result, and
        # each printed result's row at its place.
        rows_before, rows_after = statistic_rows(before), statistic_rows(after)
        if len(rows_after) > len(rows_before) + len(results):
            between += 1
        if rows_after[:len(rows_before)] != rows_before:
            fail("statistic", "rows saved before this round were changed")
            lost_here += 1
        for index, (name, score, _) in enumerate(results):
            at = len(rows_before) + index
            row = rows_after[at] if at < len(rows_after) else None
            if row != f"Ep1:{score}/100":
                fail("statistic", f"{name} with score {score}: row {at} is {row!r}")
                if name.startswith("Win"):
                    lost_here += 1

        # Coins: never fewer; a printed first win of a level adds its coins.
        # (a level played while still locked, its key absent, pays nothing when won)
        first_wins = {lvl for (_, _, lvl) in wins if before.get(f"{SIGNATURE}/{lvl - 1}") == 0}
        coins_before = before.get("Coins", 0) if isinstance(before.get("Coins", 0), int) else 0
        coins_after = after.get("Coins")
        if not isinstance(coins_after, int) or coins_after < coins_before + WIN_COINS * len(first_wins):
            fail("coins", f"{coins_after!r} after {coins_before} and {len(first_wins)} first wins")
            lost_here += max(1, len(first_wins))

        # Level keys and photos of every win printed so far, in this round or an earlier one.
        # A win of a level opens the next one again (its key back to 0) even when that one had
        # been won: a round of level L may have done so to L + 1 before the kill, printed or not.
        won_levels.discard(level + 1)
        won_levels.update(lvl for (_, _, lvl) in wins)
        flags = photo_flags(after.get(SIGNATURE + "Photos")) if after else None
        for lvl in sorted(won_levels):
            key = f"{SIGNATURE}/{lvl - 1}"
            if after.get(key) != 1:
                fail("level key", f"{key} is {after.get(key)!r} after a printed win")
                lost_here += 1
            if lvl in photos and (flags is None or not flags[photos[lvl]]):
                fail("photo", f"photo {photos[lvl]} of level {lvl} locked: "
                              f"{after.get(SIGNATURE + 'Photos')!r}")
                lost_here += 1
        if flags is not None:
            for index in seen_photos:
                if not flags[index]:
                    fail("photo", f"photo {index} was unlocked and is locked again")
                    lost_here += 1
            seen_photos = [i for i, f in enumerate(flags) if f]
        lost_wins += lost_here

        if options.verbose:
            print(f"round {rounds}: level {level} seed {seed} killed after {delay:.3f} s, "
                  f"{len(results)} results ({len(wins)} wins) printed, coins {coins_after}, "
                  f"{len(rows_after)} statistic rows", flush=True)
        before = after

    for problem in problems[:50]:
        print(problem)
    print(f"rounds {rounds} (ended by themselves before the kill: {ended}, "
          f"of which failed: {failed_starts})")
    print(f"printed before a kill: {printed_results} results, {printed_wins} wins")
    print(f"kills that came after a game's statistic row was saved and before its result line "
          f"was printed: {between}")
    print(f"download rounds {download_rounds}: killed {download_kills}, of which inside a "
          f"transfer or its install (a part file present) {in_download}; part files left at the end "
          f"(never loaded) {leftover_parts}")
    print(f"kills {kills}, integrity failures {integrity_failures}, lost wins {lost_wins}, "
          f"kills inside a download {in_download}, partial packages {partial_packages}")
    if printed_wins == 0:
        print("no win was printed before a kill: the run checked no saved win")
    ok = (kills == kills_wanted and integrity_failures == 0 and lost_wins == 0
          and failed_starts == 0 and printed_wins > 0 and partial_packages == 0)
    if ok:
        subprocess.run(["rm", "-rf", str(work)], check=False)
    else:
        print(f"the data folder is kept for a look: {data}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
