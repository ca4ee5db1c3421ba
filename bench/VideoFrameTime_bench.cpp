// The game's frame time while a video plays: the headless engine running a scene whose video
// player decodes with our FFmpeg backend (ten seconds of 640x360 H.264 with AAC sound at
// 30 fps, made with the ffmpeg CLI in a temporary folder, looping), paced at 60 frames a
// second of real time as a window with vsync would be. Each frame's own work is timed (not the
// wait for the next refresh); `ratio` is the mean over the 16.7 ms refresh interval (aim: at
// most 0.25), `ratio_worst` the slowest frame's. The resident memory (VmRSS) before the clip
// is set and while it plays is reported, in MiB.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/desktop/FfmpegVideoBackend.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/media/AudioSource.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoPlayer.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double RefreshSeconds = 1.0 / 60;

std::shared_ptr<std::vector<std::byte>> MakeClip() {
    fs::path folder = fs::temp_directory_path() /
                      ("velmora-frame-time-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    fs::path file = folder / "clip.mp4";
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=640x360:r=30:d=10"
        " -f lavfi -i sine=frequency=440:sample_rate=48000:duration=10"
        " -c:v libx264 -pix_fmt yuv420p -preset medium -c:a aac -shortest"
        " -movflags +faststart '" +
        file.string() + "'";
    std::shared_ptr<std::vector<std::byte>> bytes;
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
        bytes = std::make_shared<std::vector<std::byte>>(chars.size());
        std::memcpy(bytes->data(), chars.data(), chars.size());
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return bytes;
}

// The resident set of this process in MiB, from /proc/self/status; 0 where there is none.
double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024;
    }
    return 0;
}

void BM_FrameTimeWhileAVideoPlays(benchmark::State& state) {
    Log::SetEcho(false);
    static const auto bytes = MakeClip();
    if (!bytes) {
        state.SkipWithError("the ffmpeg command-line tool could not make the clip");
        return;
    }
    VideoPlayer::BackendFactory previous =
        VideoPlayer::SetBackendFactory(&FfmpegVideoBackend::Make);
    const double residentBefore = ResidentMiB();
    double worked = 0, worst = 0, residentPlaying = 0;
    std::int64_t frames = 0, pictures = 0;
    for (auto _ : state) {
        Engine engine;
        HeadlessRunner runner(engine, 60);
        VideoPlayer* player = nullptr;
        engine.RegisterScene(0, [&] {
            GameObject* screen = GameObject::Create("video");
            player = screen->AddComponent<VideoPlayer>();
            player->SetTargetAudioSource(screen->AddComponent<AudioSource>());
            player->SetLooping(true);
            player->SetClip(VideoClip::Create({"bench", 300, 30, 0}, *bytes, bytes));
            player->Play();
        });
        engine.LoadScene(0);
        runner.RunFrame();
        player->frameReady.Add([&](VideoPlayer&) { ++pictures; });
        // Five seconds of play, each frame started on its refresh.
        auto next = Clock::now();
        for (int frame = 0; frame < 300; ++frame) {
            const auto start = Clock::now();
            runner.RunFrame();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            worked += seconds;
            worst = std::max(worst, seconds);
            ++frames;
            if (frame == 150) residentPlaying = std::max(residentPlaying, ResidentMiB());
            next += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(RefreshSeconds));
            std::this_thread::sleep_until(next);
        }
        if (!player->isPlaying()) {
            state.SkipWithError("the clip stopped playing");
            break;
        }
    }
    VideoPlayer::SetBackendFactory(previous);
    const double mean = worked / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["frame_us_mean"] = 1e6 * mean;
    state.counters["frame_us_worst"] = 1e6 * worst;
    state.counters["ratio"] = mean / RefreshSeconds;
    state.counters["ratio_worst"] = worst / RefreshSeconds;
    state.counters["pictures_per_s"] =
        static_cast<double>(pictures) / (static_cast<double>(frames) * RefreshSeconds);
    state.counters["rss_mib_before"] = residentBefore;
    state.counters["rss_mib_playing"] = residentPlaying;
}

BENCHMARK(BM_FrameTimeWhileAVideoPlays)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
