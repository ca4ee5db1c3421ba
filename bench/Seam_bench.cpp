// Seams on the FFmpeg backend in real time, as a window with vsync plays them: a 4 s 1080p30
// H.264 clip (made with the ffmpeg CLI in a temporary folder) advanced once per 60 Hz refresh
// by the real time passed, planes only (what a window uploads). Two runs:
//   BM_LoopSeams     the clip looping for five seams;
//   BM_SwitchSeams   move -> loop -> next move, each next clip prepared on its own backend
//                    while the one before plays, started on the refresh after it ends.
// Counters (each repetition is one round; the aggregates give the median of the rounds):
//   frames_per_lap       pictures shown per pass through the clip (120 when none is missed);
//   first_frame_shown    the share of seams whose first new picture is frame 0;
//   gap_seam_ms          the longest a picture stayed on screen at a seam (the last picture
//                        before it), gap_away_ms the longest anywhere else, both in ms
//                        (one frame duration is 33.3 ms, a refresh 16.7 ms).
// When `mpv` is installed the same clip plays in mpv (--loop-file, then a playlist of three)
// with a null video output, and the same counters come from the frame numbers mpv reports
// (polled every millisecond); its null output shows frames on time but not on a refresh.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchClips.h"
#include "platform/core/Log.h"
#include "platform/desktop/FfmpegVideoBackend.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoOutput.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int ClipFrames = 120;
constexpr double ClipFps = 30;
constexpr int Seams = 5;
constexpr double RefreshSeconds = 1.0 / 60;

using Clip = bench::BenchClip;

const Clip& TheClip() {
    static const Clip clip("seam", "1920x1080", 30, 4, "veryfast");
    return clip;
}

// What the screen showed: each change of picture, when, and whether it began a new pass.
struct Change {
    double seconds;
    std::int64_t frame;
    bool seam;
};

struct SeamFigures {
    double framesPerLap = 0;
    double firstFrameShown = 0;
    double gapSeamMs = 0;
    double gapAwayMs = 0;
};

SeamFigures Measure(const std::vector<Change>& changes) {
    SeamFigures figures;
    int seams = 0, firstFrames = 0;
    for (std::size_t i = 1; i < changes.size(); ++i) {
        const double gap = 1000 * (changes[i].seconds - changes[i - 1].seconds);
        if (changes[i].seam) {
            ++seams;
            if (changes[i].frame == 0) ++firstFrames;
            figures.gapSeamMs = std::max(figures.gapSeamMs, gap);
        } else {
            figures.gapAwayMs = std::max(figures.gapAwayMs, gap);
        }
    }
    figures.firstFrameShown = seams > 0 ? static_cast<double>(firstFrames) / seams : 0;
    figures.framesPerLap = static_cast<double>(changes.size()) / (seams + 1);
    return figures;
}

void Report(benchmark::State& state, const SeamFigures& figures, const char* prefix) {
    const std::string p = prefix;
    state.counters[p + "frames_per_lap"] = figures.framesPerLap;
    state.counters[p + "first_frame_shown"] = figures.firstFrameShown;
    state.counters[p + "gap_seam_ms"] = figures.gapSeamMs;
    state.counters[p + "gap_away_ms"] = figures.gapAwayMs;
}

std::unique_ptr<FfmpegVideoBackend> MakeBackend(const Clip& clip, const char* name) {
    auto backend = std::make_unique<FfmpegVideoBackend>();
    backend->SetPictureKinds({true, false});
    backend->SetClip(VideoClip::Create({name, ClipFrames, ClipFps, 0}, *clip.bytes, clip.bytes));
    return backend;
}

// Calls refresh(seconds since the last, seconds since the start) once per refresh until it
// returns false (bounded by `limit` refreshes).
template <typename Refresh>
void RunRefreshes(int limit, Refresh refresh) {
    const auto start = Clock::now();
    auto last = start;
    auto next = start;
    for (int i = 0; i < limit; ++i) {
        const auto now = Clock::now();
        const double step = std::chrono::duration<double>(now - last).count();
        last = now;
        if (!refresh(step, std::chrono::duration<double>(now - start).count())) return;
        next += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(RefreshSeconds));
        std::this_thread::sleep_until(next);
    }
}

std::vector<Change> OursLooping(const Clip& clip) {
    auto backend = MakeBackend(clip, "loop");
    backend->SetLooping(true);
    VideoOutput output;
    backend->Play();
    std::vector<Change> changes;
    int wraps = 0;
    bool seamPending = false;
    const int limit = static_cast<int>((Seams + 1) * ClipFrames / ClipFps / RefreshSeconds) + 120;
    RunRefreshes(limit, [&](double step, double now) {
        VideoBackendEvents events = backend->Advance(backend->IsPlaying() ? step : 0, output);
        if (events.loopPointsReached > 0) {
            wraps += events.loopPointsReached;
            seamPending = true;
        }
        if (events.frameReady) {
            changes.push_back({now, output.frame().frameIndex, seamPending});
            seamPending = false;
        }
        return wraps < Seams || seamPending;
    });
    // The last lap is not whole: count whole laps only.
    while (!changes.empty() && !changes.back().seam) changes.pop_back();
    if (!changes.empty()) changes.pop_back();
    return changes;
}

std::vector<Change> OursSwitching(const Clip& clip) {
    std::unique_ptr<FfmpegVideoBackend> chain[] = {
        MakeBackend(clip, "move"), MakeBackend(clip, "loop"), MakeBackend(clip, "next move")};
    VideoOutput outputs[3];
    std::size_t current = 0;
    chain[0]->Play();
    chain[1]->Prepare();
    std::vector<Change> changes;
    const int limit = static_cast<int>(3 * ClipFrames / ClipFps / RefreshSeconds) + 240;
    RunRefreshes(limit, [&](double step, double now) {
        FfmpegVideoBackend& playing = *chain[current];
        VideoBackendEvents events =
            playing.Advance(playing.IsPlaying() ? step : 0, outputs[current]);
        if (events.frameReady) {
            changes.push_back({now, outputs[current].frame().frameIndex, false});
        }
        if (current + 1 < 3) chain[current + 1]->Advance(0, outputs[current + 1]);
        if (!playing.IsPrepared() || playing.IsPlaying()) return true;
        if (current + 1 == 3) return false;
        // The screen shows the next clip from this refresh on: its prepared first picture.
        ++current;
        chain[current]->Play();
        chain[current]->Advance(0, outputs[current]);
        changes.push_back({now, outputs[current].frame().frameIndex, true});
        if (current + 1 < 3) chain[current + 1]->Prepare();
        return true;
    });
    return changes;
}

// mpv's frame numbers as it shows them; empty when mpv is missing or fails.
std::vector<Change> MpvChanges(const Clip& clip, bool playlist) {
    if (std::system("mpv --version > /dev/null 2>&1") != 0) return {};
    const fs::path script = clip.folder / "frames.lua";
    const fs::path out = clip.folder / "frames.txt";
    {
        std::ofstream lua(script);
        lua << "local out = io.open('" << out.string() << "', 'w')\n"
            << "local last = nil\n"
            << "mp.add_periodic_timer(0.001, function()\n"
            << "  local v = mp.get_property_number('estimated-frame-number')\n"
            << "  if v ~= nil and v ~= last then\n"
            << "    out:write(string.format('%.6f %d\\n', mp.get_time(), v)); out:flush(); last = "
               "v\n"
            << "  end\n"
            << "end)\n"
            << "mp.register_event('shutdown', function() out:close() end)\n";
    }
    const std::string file = "'" + clip.file.string() + "'";
    const std::string what = playlist ? file + " " + file + " " + file
                                      : "--loop-file=" + std::to_string(Seams) + " " + file;
    const std::string command =
        "timeout 120 mpv --no-config --really-quiet --vo=null --ao=null"
        " --script='" +
        script.string() + "' " + what + " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    std::vector<Change> changes;
    std::ifstream in(out);
    double seconds = 0;
    long long frame = 0;
    while (in >> seconds >> frame) {
        const bool seam = !changes.empty() && frame < changes.back().frame;
        changes.push_back({seconds, frame, seam});
    }
    return changes;
}

// One seam kind on our player beside mpv: a clip looping on itself, or a playlist of switches.
template <class Ours>
void MeasureSeams(benchmark::State& state, Ours ours, bool switching) {
    Log::SetEcho(false);
    const Clip& clip = TheClip();
    if (!clip.bytes) {
        state.SkipWithError("the ffmpeg command-line tool could not make the clip");
        return;
    }
    for (auto _ : state) {
        Report(state, Measure(ours(clip)), "");
        std::vector<Change> mpv = MpvChanges(clip, switching);
        if (!mpv.empty()) Report(state, Measure(mpv), "mpv_");
    }
}

void BM_LoopSeams(benchmark::State& state) {
    MeasureSeams(
        state, [](const Clip& clip) { return OursLooping(clip); }, false);
}

void BM_SwitchSeams(benchmark::State& state) {
    MeasureSeams(
        state, [](const Clip& clip) { return OursSwitching(clip); }, true);
}

BENCHMARK(BM_LoopSeams)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SwitchSeams)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
