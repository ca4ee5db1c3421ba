#!/usr/bin/env python3
"""Plays many headless autoplay games back to back in one velmora process and watches it.

`velmora --headless --autoplay --games N` plays N games in one process through the real menu,
on one engine: the bot reveals the menu, chooses a card and a level, steps through the guide,
plays (the next level after a win, a retry after a defeat), goes back to the menu, opens the
album, and from the main menu starts the next visit at an open level drawn from its seeded
generator, until N games have been played. With --direct each game is started straight from
the menu stand-in on a fresh engine instead (--episode, --level).

While it runs, this reads the process's resident memory (VmRSS of /proc/<pid>/status, the
figure the process itself would read from /proc/self/status) and its open file handles (the
entries of /proc/<pid>/fd) as each game's result line arrives, and prints one line per game.
It prints the figures after the warm-up games and at the end, and whether they stayed flat.
Under a LeakSanitizer build (the sanitizer build) the leak report the process prints at its
exit is checked too.

Exit status 0 when every game reached a result, memory and handles stayed flat and no leak
was reported.
"""

import argparse
import os
import subprocess
import sys
import threading
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]


def sample(pid):
    """(VmRSS in KiB, open file handles) of a running process, or None once it is gone."""
    try:
        rss = None
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    rss = int(line.split()[1])
        handles = len(os.listdir(f"/proc/{pid}/fd"))
        return rss, handles
    except (FileNotFoundError, ProcessLookupError, PermissionError):
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--velmora", default=str(SOURCE / "build" / "debug" / "velmora"))
    parser.add_argument("--games", type=int, default=500)
    parser.add_argument("--quick", action="store_true", help="20 games instead of 500")
    parser.add_argument("--direct", action="store_true",
                        help="start each game straight from the menu stand-in, not the menu")
    parser.add_argument("--episode", type=int, default=1, help="with --direct")
    parser.add_argument("--level", type=int, default=2, help="with --direct")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work", default="/tmp/velmora-soak")
    parser.add_argument("--game-timeout", type=float, default=120,
                        help="seconds a game may take before the run counts as stuck")
    parser.add_argument("--rss-slack-kib", type=int, default=4096,
                        help="growth from warm-up to end still counted as flat")
    options = parser.parse_args()
    games = 20 if options.quick else options.games
    warmup = max(5, games // 10)

    work = Path(options.work)
    subprocess.run(["rm", "-rf", str(work)], check=True)
    (work / "data").mkdir(parents=True)
    (work / "config").mkdir(parents=True)
    command = ["stdbuf", "-oL", options.velmora, "--headless", "--autoplay",
               "--seed", str(options.seed), "--games", str(games),
               "--data-dir", str(work / "data"), "--config-dir", str(work / "config")]
    if options.direct:
        command += ["--episode", str(options.episode), "--level", str(options.level)]
    env = dict(os.environ)
    # stdbuf works by preloading a library, which the address sanitizer would refuse to run
    # behind; the order does not matter to what it checks. Without a quarantine the resident
    # memory is the game's own: the sanitizer's held-back frees would grow for thousands of games.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=1",
                                                 "verify_asan_link_order=0",
                                                 "quarantine_size_mb=0"]))
    started = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True, env=env)
    errors = []
    reader = threading.Thread(target=lambda: errors.extend(process.stderr))
    reader.start()

    results = unfinished = 0
    stopped = []  # the flow's "stopped: ..." line, when a step could not be taken
    figures = {}  # game number -> (rss KiB, handles)
    last_line = [time.monotonic()]
    stuck = []

    def watchdog():
        # A game that never reaches its result would otherwise run to the bot's frame limit.
        while process.poll() is None:
            if time.monotonic() - last_line[0] > options.game_timeout:
                stuck.append(True)
                process.kill()
                return
            time.sleep(0.5)

    threading.Thread(target=watchdog, daemon=True).start()
    for line in process.stdout:
        last_line[0] = time.monotonic()
        if line.startswith("result "):
            results += 1
        elif line.startswith("no result"):
            unfinished += 1
        else:
            if line.startswith("stopped: "):
                stopped.append(line.rstrip())
            continue
        done = results + unfinished
        taken = sample(process.pid)
        if taken:
            figures[done] = taken
        rss, handles = figures.get(done, (None, None))
        # "result Win: score 43 of 40 after 7 moves (episode 1, level 1)" -> "Win, episode 1,
        # level 1"
        outcome = line.split(":", 1)[0].replace("result ", "").strip()
        where = line[line.rfind("(") + 1:line.rfind(")")] if line.rstrip().endswith(")") else ""
        print(f"game {done}: {outcome}{', ' + where if where else ''}: VmRSS {rss} KiB, "
              f"open handles {handles}", flush=True)
    status = process.wait()
    reader.join()
    seconds = time.monotonic() - started

    if stuck:
        print(f"a game took longer than {options.game_timeout:g} s: the process was killed")
    for line in stopped:
        print(line)
    leak_lines = [l.rstrip() for l in errors if "LeakSanitizer" in l or "SUMMARY:" in l]
    print(f"{results} results, {unfinished} games without a result, exit status {status}, "
          f"{seconds:.1f} s")
    warm = figures.get(warmup)
    # The last sample taken while the process still ran (the last game's line comes just
    # before the process leaves, so a sample of it may miss).
    last_game = max(figures) if figures else None
    end = figures.get(last_game) if last_game else None
    flat = False
    if warm and end:
        # A handle the game holds only while it saves (the store's journal) shows in some
        # samples and not in others: the handles are judged by the fewest seen around the
        # warm-up and over the last games, so that only one kept open counts.
        def fewest(first, last):
            seen = [figures[g][1] for g in range(first, last + 1) if g in figures]
            return min(seen) if seen else None
        window = max(1, min(10, warmup))
        warm_handles = fewest(warmup - window + 1, warmup)
        end_handles = fewest(last_game - window + 1, last_game)
        most_handles = max(h for _, h in figures.values())
        growth = end[0] - warm[0]
        flat = growth <= options.rss_slack_kib and end_handles <= warm_handles
        print(f"after warm-up (game {warmup}): VmRSS {warm[0]} KiB, open handles {warm_handles}")
        print(f"at the end (game {last_game}): VmRSS {end[0]} KiB, open handles {end_handles}")
        half = warmup + (last_game - warmup) // 2
        if half in figures and last_game - warmup >= 20:
            # Whether the growth slows down: the same per-game figure over each half.
            first_half = (figures[half][0] - warm[0]) / max(1, half - warmup)
            second_half = (end[0] - figures[half][0]) / max(1, last_game - half)
            print(f"growth a game: {first_half:+.1f} KiB up to game {half}, "
                  f"{second_half:+.1f} KiB after it")
        print(f"growth: {growth:+d} KiB ({growth / max(1, last_game - warmup):+.1f} KiB a game), "
              f"handles {end_handles - warm_handles:+d} (at most {most_handles} open at a "
              f"sample): {'flat' if flat else 'NOT flat'}")
    else:
        print("not enough samples to judge memory and handles")
    for line in leak_lines:
        print(line)
    print("leak report: " + ("leaks reported" if any("detected memory leaks" in l
                                                      for l in leak_lines) else "none"))
    ok = (status == 0 and results == games and flat and not stuck and not stopped
          and not any("detected memory leaks" in l for l in leak_lines))
    if ok:
        subprocess.run(["rm", "-rf", str(work)], check=False)
    else:
        for line in errors[-20:]:
            print("stderr: " + line.rstrip())
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
