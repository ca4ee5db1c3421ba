#!/usr/bin/env bash
# Runs every benchmark program of the release build (one per bench/*_bench.cpp, named like
# the file) and prints one table: benchmark, ours, the other side, their ratio and the aim,
# with the machine's core count and the date. A ratio that misses its aim says so.
#   scripts/bench.sh [--build DIR]      (default build/release)
# Build first:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release && ninja -C build/release
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
if [[ "${1:-}" == "--build" ]]; then
  build=$2
  shift 2
fi
out=$(mktemp -d "${TMPDIR:-/tmp}/velmora-bench-XXXXXX")
trap 'rm -rf "$out"' EXIT

status=0
for source in bench/*_bench.cpp; do
  name=$(basename "$source" .cpp)
  if [[ ! -x "$build/$name" ]]; then
    echo "bench: $build/$name is missing (build the release build first)" >&2
    echo '{"missing": true}' > "$out/$name.json"
    status=1
    continue
  fi
  echo "bench: running $name" >&2
  if ! "$build/$name" --benchmark_format=json > "$out/$name.json" 2> "$out/$name.err"; then
    echo "bench: $name failed:" >&2
    tail -n 5 "$out/$name.err" >&2
    status=1
  fi
done

python3 - "$out" "$(nproc)" "$(date -u '+%Y-%m-%d %H:%M UTC')" <<'EOF'
import json, os, sys

folder, cores, when = sys.argv[1], sys.argv[2], sys.argv[3]

def number(value, unit=""):
    if value is None:
        return "-"
    if abs(value) >= 100:
        text = f"{value:,.0f}"
    elif abs(value) >= 1:
        text = f"{value:.2f}"
    else:
        text = f"{value:.4f}"
    return text + unit

def short(name):
    # Google Benchmark appends how it ran a case ("iterations:6", "real_time"); the table
    # names only the case.
    parts = [p for p in name.split("/") if not (p.startswith(("iterations:", "min_time:",
             "repeats:")) or p in ("real_time", "manual_time"))]
    return "/".join(parts)

# How each benchmark's counters read as a row: (ours, other side, ratio, aim as (op, value)).
def row_of(program, run):
    name = short(run["name"])
    c = run
    if name.startswith("BM_FrameLoop"):
        aim = (">=", 20000) if name.startswith("BM_FrameLoopWithTasks/500") else None
        return [(name, number(c.get("sim_x_realtime"), "x sim"), "1x (real time)",
                 c.get("sim_x_realtime"), aim)]
    if name.startswith("BM_AutoplayWholeGame"):
        return [(name, number(c.get("sim_x_realtime"), "x sim"), "1x (real time)",
                 c.get("sim_x_realtime"), (">=", 1000))]
    if name.startswith("BM_BalanceGame"):
        # Each model's share of the balance run: 3,300 games in 3,000 core-seconds.
        rate = c.get("games_per_second_per_core")
        needed = 3300 / 3000
        return [(name, number(rate, " games/s per core"), number(needed, " games/s needed"),
                 rate / needed if rate is not None else None, (">=", 1))]
    if name.startswith("BM_DecodeAgainstFfmpegCli"):
        return [(name + " vs ffmpeg CLI", number(c.get("ours_fps"), " fps"),
                 number(c.get("ffmpeg_cli_fps"), " fps"), c.get("ratio"), None),
                (name + " vs ffmpeg -threads 1", number(c.get("ours_fps"), " fps"),
                 number(c.get("ffmpeg_cli_threads1_fps"), " fps"), c.get("ratio_threads1"),
                 (">=", 0.9))]
    if name.startswith("BM_DownloadAgainstCurlCli"):
        return [(name + " vs curl CLI", number(c.get("ours_MBps"), " MB/s"),
                 number(c.get("curl_MBps"), " MB/s"), c.get("ratio"), (">=", 0.9))]
    if name.startswith("BM_OpenPackageAgainstReadingIt"):
        size = c.get("package_MB")
        return [(f"{name} ({number(size)} MB)", number(c.get("open_ms"), " ms open"),
                 number(c.get("read_ms"), " ms read"), c.get("ratio"), ("<=", 0.01))]
    if name.startswith("BM_PrepareAgainstFirstPictureWithLibav"):
        return [(name, number(c.get("prepare_ms"), " ms prepare"),
                 number(c.get("libav_first_picture_ms"), " ms first picture"), c.get("ratio"),
                 ("<=", 1.5))]
    if name.startswith("BM_FrameTimeWhileAVideoPlays"):
        return [(name + " (mean)", number(c.get("frame_us_mean"), " us"), "16,667 us refresh",
                 c.get("ratio"), ("<=", 0.25)),
                (name + " (worst)", number(c.get("frame_us_worst"), " us"), "16,667 us refresh",
                 c.get("ratio_worst"), None),
                ("Resident memory while a video plays", number(c.get("rss_mib_playing"), " MiB"),
                 number(c.get("rss_mib_before"), " MiB before"), None, None)]
    if name.startswith("BM_MenuIdleOnTheSoftwareRenderer"):
        return [(name + " (busy a frame)", number(c.get("frame_ms"), " ms"),
                 number(c.get("frames_per_s"), " frames/s"), None, None),
                (name + " (processor)", number(c.get("cpu_percent_of_a_core"), " % of a core"),
                 "-", None, None)]
    ratio = c.get("ratio")
    return [(name, number(c.get("real_time"), " " + c.get("time_unit", "")), "-", ratio, None)]

rows = []
for file in sorted(os.listdir(folder)):
    if not file.endswith(".json"):
        continue
    program = file[:-5]
    try:
        with open(os.path.join(folder, file)) as f:
            data = json.load(f)
    except (OSError, ValueError):
        rows.append((program, "failed", "-", None, None, "no output"))
        continue
    if data.get("missing"):
        rows.append((program, "not built", "-", None, None, ""))
        continue
    for run in data.get("benchmarks", []):
        if run.get("run_type") == "aggregate":
            continue
        if run.get("error_occurred"):
            rows.append((run["name"], "error", "-", None, None, run.get("error_message", "")))
            continue
        for name, ours, other, ratio, aim in row_of(program, run):
            verdict = ""
            if aim and ratio is not None:
                op, value = aim
                met = ratio >= value if op == ">=" else ratio <= value
                verdict = "met" if met else "MISSED"
            rows.append((name, ours, other, ratio, aim, verdict))

load = open("/proc/loadavg").read().split()[0]
print(f"Velmora benchmarks, {when}, {cores} cores (nproc), load average {load} at the end")
header = ("benchmark", "ours", "other side", "ratio", "aim", "")
table = [header] + [(n, o, s, number(r), f"{a[0]} {a[1]:g}" if a else "report", v)
                    for (n, o, s, r, a, v) in rows]
widths = [max(len(str(line[i])) for line in table) for i in range(len(header))]
for index, line in enumerate(table):
    print("  ".join(str(cell).ljust(widths[i]) for i, cell in enumerate(line)).rstrip())
    if index == 0:
        print("  ".join("-" * w for w in widths))
missed = [r[0] for r in rows if r[5] == "MISSED"]
print("missed aims: " + (", ".join(missed) if missed else "none"))
EOF
exit $status
