// What the menu costs while the player does nothing: the menu scene in a desktop window on
// SDL's software renderer (the off-screen video driver, so no display is needed), started as a
// launch starts it (the placeholder packages made at setup, the decoder, the background blur),
// left idle on the main menu for a few seconds of real time with the window's default options.
// Reported: the frames shown a second, the mean time a frame keeps the main thread busy (the
// runner's sleeps taken out), and the processor time of the whole process (decoder and blur
// threads included) per second of real time, as a share of one core.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "content/packages/BundlesDownloadHandler.h"
#include "menu/UIMenuManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/FfmpegVideoBackend.h"
#include "platform/desktop/SdlDesktopRunner.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "platform/media/VideoPlayer.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Image.h"
#include "shell/CpuEffectRenderer.h"
#include "shell/MobileBlur.h"
#include "shell/SceneRegistry.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double idleSeconds = 5.0;
constexpr double startSeconds = 60.0;  // bound on the start-up to the revealed main menu

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool Revealed() {
    UIMenuManager* menu = UIMenuManager::single.get();
    return menu != nullptr && menu->isStarted &&
           !menu->blackOverlapImage->gameObject()->activeSelf();
}

void BM_MenuIdleOnTheSoftwareRenderer(benchmark::State& state) {
    Log::SetEcho(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    if (!fs::exists(BundlesDownloadHandler::DemoPackagesFolder())) {
        state.SkipWithError("no placeholder packages: run scripts/setup.sh release first");
        return;
    }
    const fs::path data =
        fs::temp_directory_path() / ("velmora-idle-bench-" + std::to_string(getpid()));
    auto previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
    CurlDownloader downloader;
    ZipContentPackageOpener opener;
    BundlesDownloadHandler::Install({&downloader, &opener, data});
    BundlesDownloadHandler::SetContentServer(
        "file://" + BundlesDownloadHandler::DemoPackagesFolder().string() + "/");
    auto previousVideo = VideoPlayer::SetBackendFactory([](VideoPlayer&) {
        auto backend = std::make_unique<FfmpegVideoBackend>();
        backend->SetPictureKinds({.yuvPlanes = true, .rgba = false});
        return std::unique_ptr<VideoPlaybackBackend>(std::move(backend));
    });
    auto previousEffects = EffectRenderer::Install(std::make_unique<CpuEffectRenderer>());
    {
        Engine engine;
        SdlDesktopRunner window(engine);
        if (!window.error().empty()) {
            state.SkipWithError(window.error().c_str());
        } else {
            window.SetFrameEffects([](Texture& frame) { return ScreenEffect::ApplyAll(frame); },
                                   [] { return ScreenEffect::AnyActive(); });
            // The runner's sleeps are counted so that the busy part of a frame can be told
            // from the wait for the next one.
            Clock::duration slept{};
            window.SetClock({{}, [&slept](Clock::time_point until) {
                                 const Clock::time_point before = Clock::now();
                                 std::this_thread::sleep_until(until);
                                 slept += Clock::now() - before;
                             }});
            SceneRegistry::RegisterScenes(engine);
            engine.LoadScene(SceneRegistry::menuScene);
            const Clock::time_point startBound =
                Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(startSeconds));
            window.Run([&] { return !Revealed() && Clock::now() < startBound; });
            if (!Revealed()) state.SkipWithError("the main menu was never revealed");
            for (auto _ : state) {
                if (!Revealed()) break;
                slept = {};
                long frames = 0;
                const double cpuBefore = ProcessCpuSeconds();
                const Clock::time_point start = Clock::now();
                const Clock::time_point end =
                    start + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(idleSeconds));
                window.Run([&] {
                    ++frames;
                    return Clock::now() < end;
                });
                const double wall = std::chrono::duration<double>(Clock::now() - start).count();
                const double cpu = ProcessCpuSeconds() - cpuBefore;
                const double busy = wall - std::chrono::duration<double>(slept).count();
                state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
                state.counters["frame_ms"] = frames > 0 ? busy * 1000.0 / frames : 0.0;
                state.counters["cpu_percent_of_a_core"] = cpu * 100.0 / wall;
            }
        }
    }
    EffectRenderer::Install(std::move(previousEffects));
    VideoPlayer::SetBackendFactory(previousVideo);
    BundlesDownloadHandler::Clear();
    Preferences::Install(std::move(previousStore));
    std::error_code ignored;
    fs::remove_all(data, ignored);
}
BENCHMARK(BM_MenuIdleOnTheSoftwareRenderer)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
