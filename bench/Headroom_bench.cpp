// Decoding headroom at 1080p: how many times faster than real time our FFmpeg backend decodes
// a 1080p30 and a 1080p60 H.264 clip (five seconds each, made with the ffmpeg CLI in a
// temporary folder) through its own path (worker thread, the planes a window uploads, every
// picture published, none skipped), and the processor time it spends per second of video
// against `ffmpeg -threads 1 -i clip -f null -` on the same clip (the CLI's process time,
// from the children's resource usage). Counters:
//   headroom             seconds of video decoded per second of wall time (aim: >= 4);
//   cpu_per_video_s      processor seconds (all threads) per second of video;
//   cli1_cpu_per_video_s the same for the single-threaded CLI;
//   ratio                ours over the CLI's processor time (aim: <= 1.0);
//   picture_threads      the most threads our decoder used.
// The second argument is the headroom the backend aims at: 4 (the game's), and 1000, which
// no decoder keeps, so the pictures go over to several threads at once (threads for every
// large clip).

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchClips.h"
#include "platform/core/Log.h"
#include "platform/desktop/FfmpegVideoBackend.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoOutput.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int ClipSeconds = 5;

using Clip = bench::BenchClip;

const Clip& ClipAt(int fps) {
    static std::map<int, std::unique_ptr<Clip>> clips;
    auto& clip = clips[fps];
    if (!clip) {
        clip = std::make_unique<Clip>("headroom", "1920x1080", fps, ClipSeconds, "veryfast");
    }
    return *clip;
}

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double ProcessorSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Decodes the whole clip through the backend; the number of pictures published.
int DecodeOurs(const Clip& clip, int fps, double aim, int& threads) {
    const int frames = fps * ClipSeconds;
    FfmpegVideoBackend backend;
    backend.SetWaitForPictures(true);
    backend.SetHeadroomAim(aim);
    backend.SetPictureKinds({true, false});
    backend.SetClip(
        VideoClip::Create({"bench", frames, static_cast<double>(fps), 0}, *clip.bytes, clip.bytes));
    VideoOutput output;
    backend.Play();
    int pictures = 0;
    // Bounded: preparing takes a few calls at most, then one picture per call.
    for (int call = 0; call < frames * 4; ++call) {
        VideoBackendEvents events = backend.Advance(1.0 / fps, output);
        if (!events.error.empty()) return -1;
        if (events.frameReady) ++pictures;
        threads = std::max(threads, backend.PictureThreads());
        if (events.loopPointsReached > 0 || (backend.IsPrepared() && !backend.IsPlaying())) break;
    }
    return pictures;
}

void BM_Headroom1080p(benchmark::State& state) {
    Log::SetEcho(false);
    const int fps = static_cast<int>(state.range(0));
    const auto aim = static_cast<double>(state.range(1));
    int threads = 0;
    const Clip& clip = ClipAt(fps);
    if (!clip.bytes) {
        state.SkipWithError("the ffmpeg command-line tool could not make the clip");
        return;
    }
    const std::string cli = bench::CliDecodeCommand(clip.file, true);
    using Clock = std::chrono::steady_clock;
    double wall = 0, ours = 0, theirs = 0;
    for (auto _ : state) {
        const double cpuBefore = ProcessorSeconds(RUSAGE_SELF);
        const auto start = Clock::now();
        const int pictures = DecodeOurs(clip, fps, aim, threads);
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        ours += ProcessorSeconds(RUSAGE_SELF) - cpuBefore;
        const double childrenBefore = ProcessorSeconds(RUSAGE_CHILDREN);
        const int status = std::system(cli.c_str());
        theirs += ProcessorSeconds(RUSAGE_CHILDREN) - childrenBefore;
        if (pictures != fps * ClipSeconds || status != 0) {
            state.SkipWithError("a decode failed or missed pictures");
            return;
        }
    }
    const double video = static_cast<double>(ClipSeconds) * static_cast<double>(state.iterations());
    state.counters["headroom"] = video / wall;
    state.counters["cpu_per_video_s"] = ours / video;
    state.counters["cli1_cpu_per_video_s"] = theirs / video;
    state.counters["ratio"] = ours / theirs;
    state.counters["picture_threads"] = threads;
}

BENCHMARK(BM_Headroom1080p)
    ->Args({30, 4})
    ->Args({60, 4})
    ->Args({60, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2)
    ->Repetitions(3);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
