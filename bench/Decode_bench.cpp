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
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/desktop/FfmpegVideoBackend.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoOutput.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int clipFrames = 300;
constexpr double clipFps = 30;

struct Clip {
    fs::path folder;
    fs::path file;
    std::shared_ptr<std::vector<std::byte>> bytes;
    ~Clip() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
};

const Clip& TheClip() {
    static Clip clip = [] {
        Clip made;
        made.folder = fs::temp_directory_path() /
                      ("velmora-decode-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(made.folder);
        made.file = made.folder / "clip.mp4";
        const std::string command =
            "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=640x360:r=30:d=10"
            " -c:v libx264 -pix_fmt yuv420p -preset medium '" +
            made.file.string() + "'";
        if (std::system(command.c_str()) == 0) {
            std::ifstream in(made.file, std::ios::binary);
            std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
            made.bytes = std::make_shared<std::vector<std::byte>>(chars.size());
            std::memcpy(made.bytes->data(), chars.data(), chars.size());
        }
        return made;
    }();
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
    const std::string cli = "ffmpeg -hide_banner -loglevel error -i '" + clip.file.string() +
                            "' -f null - > /dev/null 2>&1";
    const std::string cliOneThread = "ffmpeg -hide_banner -loglevel error -threads 1 -i '" +
                                     clip.file.string() + "' -f null - > /dev/null 2>&1";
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
