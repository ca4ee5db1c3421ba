#!/usr/bin/env python3
"""Checks the layers of the source tree from the sources themselves.

Every quoted include of every source file is resolved to the folder it names; an include is an
error when the including folder may not use that folder (an include running up a layer, or from a
game folder into a backend), when it reaches a backend library's header from outside the backends,
or when it climbs out of its folder with "../". The folder graph is also searched for cycles.
The build enforces the same rules through include views (CMakeLists.txt, velmora_library); this
check names every offending line at once and prints the summary CI keeps.

Usage: scripts/check-layers.py [--graph]     (exit 1 when anything is wrong)
"""
import re
import subprocess
import sys
from collections import defaultdict
from pathlib import Path

INTERFACES = ["platform/core", "platform/media", "platform/ui", "platform/services"]
GAME_LAYERS = ["content", "gameplay", "presentation", "menu", "shell", "autoplay"]
BACKENDS = ["platform/headless", "platform/desktop"]

# What each folder may include besides itself. Folders not named here (tests, bench, fuzz, app,
# tools) see the whole tree.
MAY_USE = {
    "platform/core": [],
    "platform/media": ["platform/core"],
    "platform/ui": ["platform/core", "platform/media"],
    "platform/services": ["platform/core"],
    "platform/headless": INTERFACES,
    "platform/desktop": INTERFACES,
}
for rank, layer in enumerate(GAME_LAYERS):
    MAY_USE[layer] = INTERFACES + GAME_LAYERS[:rank] + (
        ["platform/headless"] if layer == "autoplay" else [])

# The real libraries' headers: only the desktop backends may include them.
LIBRARY_HEADER = re.compile(
    r"^(SDL2?/|SDL[_.]|libav|libsw|curl/|sqlite3|zip\.h|openssl/)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path: str) -> str:
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def checked_folders():
    return set(MAY_USE)


def main() -> int:
    root = Path(__file__).resolve().parent.parent
    files = subprocess.run(["git", "ls-files", "*.h", "*.cpp"], cwd=root, check=True,
                           capture_output=True, text=True).stdout.split()
    faults = []
    graph = defaultdict(set)
    counts = {"up": 0, "backend": 0, "library": 0, "relative": 0}
    for name in files:
        here = folder_of(name)
        if here not in checked_folders():
            continue
        lines = (root / name).read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, target = match.groups()
            where = f"{name}:{number}: {line.strip()}"
            if quote == "<":
                if LIBRARY_HEADER.match(target) and here != "platform/desktop":
                    counts["library"] += 1
                    faults.append(f"{where}  (a backend library's header outside platform/desktop)")
                continue
            if target.startswith("../") or "/../" in target:
                counts["relative"] += 1
                faults.append(f"{where}  (climbs out of its folder: include from the root)")
                continue
            if "/" not in target:
                continue  # beside the including file
            there = folder_of(target)
            if there == here or there not in checked_folders():
                continue
            graph[here].add(there)
            if there in MAY_USE[here]:
                continue
            if there in BACKENDS and here in GAME_LAYERS:
                counts["backend"] += 1
                faults.append(f"{where}  (a game folder reaches into a backend)")
            else:
                counts["up"] += 1
                faults.append(f"{where}  ({here} may not use {there})")

    cycles = find_cycles(graph)
    for cycle in cycles:
        faults.append("folders that use each other in a cycle: " + ", ".join(cycle))

    if "--graph" in sys.argv:
        for folder in sorted(graph):
            print(f"{folder} uses {', '.join(sorted(graph[folder]))}")
    for fault in faults:
        print(fault)
    print(f"layers: {' < '.join(GAME_LAYERS)} < app/tools (over {', '.join(INTERFACES)}); "
          f"{counts['up']} includes up a layer, {len(cycles)} cycles, "
          f"{counts['backend']} backend includes from game folders, "
          f"{counts['library']} library headers outside the desktop backends, "
          f"{counts['relative']} relative includes")
    return 1 if faults else 0


def find_cycles(graph):
    """The strongly connected groups of more than one folder (Tarjan), each as one cycle."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for successor in sorted(graph.get(node, ())):
            if successor not in index:
                visit(successor)
                low[node] = min(low[node], low[successor])
            elif successor in on_stack:
                low[node] = min(low[node], index[successor])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


if __name__ == "__main__":
    sys.exit(main())
