// How fast our FFmpeg video backend decodes against the ffmpeg command-line tool on the same
// clip: ten seconds of 640x360 H.264 at 30 fps made with the ffmpeg CLI in a temporary folder.
// Each iteration decodes the whole clip three ways, side by side: ours through the backend's
// own path (worker thread, conversion to RGBA, publishing each picture), waiting for every
// picture so that none is skipped; then the CLI's `ffmpeg -i clip -f null -`, which decodes
// and discards with as many threads as it likes, and the same with `-threads 1`. The ratios
// are our frames per second over the CLI's (1 means as fast; the CLI starts a process each
// time but does no colour conversion): `ratio` against the default CLI, `ratio_threads1`
// against the single-threaded one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

constexpr int clipFrames = 300;
constexpr double clipFps = 30;

using Clip = bench::BenchClip;

const Clip& TheClip() {
    static const Clip clip("decode", "640x360", 30, 10, "medium");
    return clip;
}

// Decodes the whole clip through the backend; the number of pictures published.
int DecodeOurs(const Clip& clip) {
    FfmpegVideoBackend backend;
    backend.SetWaitForPictures(true);
    backend.SetClip(VideoClip::Create({"bench", clipFrames, clipFps, 0}, *clip.bytes, clip.bytes));
    VideoOutput output;
    backend.Play();
    int pictures = 0;
    const double step = 1.0 / clipFps;
    // Bounded: preparing takes a few calls at most, then one picture per call.
    for (int call = 0; call < clipFrames * 4; ++call) {
        VideoBackendEvents events = backend.Advance(step, output);
        if (!events.error.empty()) return -1;
        if (events.frameReady) ++pictures;
        if (events.loopPointsReached > 0 || (backend.IsPrepared() && !backend.IsPlaying())) break;
    }
    return pictures;
}

void BM_DecodeAgainstFfmpegCli(benchmark::State& state) {
    Log::SetEcho(false);
    const Clip& clip = TheClip();
    if (!clip.bytes) {
        state.SkipWithError("the ffmpeg command-line tool could not make the clip");
        return;
    }
    const std::string cli = bench::CliDecodeCommand(clip.file, false);
    const std::string cliOneThread = bench::CliDecodeCommand(clip.file, true);
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, cliSeconds = 0, oneThreadSeconds = 0;
    std::int64_t oursPictures = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const int pictures = DecodeOurs(clip);
        const auto middle = Clock::now();
        const int status = std::system(cli.c_str());
        const auto end = Clock::now();
        const int oneThreadStatus = std::system(cliOneThread.c_str());
        const auto last = Clock::now();
        if (pictures <= 0 || status != 0 || oneThreadStatus != 0) {
            state.SkipWithError("a decode failed");
            return;
        }
        oursPictures += pictures;
        oursSeconds += std::chrono::duration<double>(middle - start).count();
        cliSeconds += std::chrono::duration<double>(end - middle).count();
        oneThreadSeconds += std::chrono::duration<double>(last - end).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    const double oursFps = static_cast<double>(oursPictures) / oursSeconds;
    const double cliFps = clipFrames * iterations / cliSeconds;
    const double oneThreadFps = clipFrames * iterations / oneThreadSeconds;
    state.counters["pictures_per_run"] = static_cast<double>(oursPictures) / iterations;
    state.counters["ours_fps"] = oursFps;
    state.counters["ffmpeg_cli_fps"] = cliFps;
    state.counters["ffmpeg_cli_threads1_fps"] = oneThreadFps;
    state.counters["ratio"] = oursFps / cliFps;
    state.counters["ratio_threads1"] = oursFps / oneThreadFps;
}

BENCHMARK(BM_DecodeAgainstFfmpegCli)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
