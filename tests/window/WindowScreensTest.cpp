// The walk through the screens in a real window shows the same pictures as the headless walk:
// the same walk (autoplay/ScreenTour) runs once headless on the simulated clock and once in a
// window on real time with its taps as the window system's mouse events, and each screen the
// window shows (read back from its renderer) is held against the headless picture of that
// screen. Both draw the 1920x1080 canvas with the same screen effects. The menu's screens are
// compared, from the start-up to the episode cards: the later screens follow the same path
// and would only make the real-time run longer. The sample of them kept as goldens at this
// size (tests/goldens/screens-1920) is held against the window's pictures too.
//
// Without an X display (no DISPLAY, or SDL not on its "x11" driver) the test is skipped: the
// off-screen driver proves nothing about a real window. Every wait is bounded in frames.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "autoplay/ScreenTour.h"
#include "content/SaveManager.h"
#include "content/packages/CachedVideos.h"
#include "platform/core/Input.h"
#include "platform/desktop/PngScreenshot.h"
#include "platform/desktop/WindowScreenDriver.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Screen.h"
#include "shell/CpuEffectRenderer.h"
#include "shell/MobileBlur.h"
#include "support/GoldenPicture.h"
#include "support/XDisplay.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

constexpr int canvasWidth = 1920;
constexpr int canvasHeight = 1080;
constexpr int framesPerSecond = 60;
constexpr const char* lastScreen = "cards";
// Real time moves an animation by a frame or so against the simulated clock, and the window's
// renderer rounds a few edges its own way: nearly all pixels, not all, must agree.
constexpr double matchingShare = 0.995;

class WindowShowsEveryScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = NoXDisplay(); !why.empty()) GTEST_SKIP() << why;
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        previousFrameRate = SaveManager::configuredFrameRate;
        SaveManager::configuredFrameRate = framesPerSecond;
        previousEffects = EffectRenderer::Install(std::make_unique<CpuEffectRenderer>());
        CachedVideos::Clear();
        Input::Reset();
        char pattern[] = "/tmp/velmora-window-screens-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        Input::Reset();
        CachedVideos::Clear();
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        if (previousEffects) EffectRenderer::Install(std::move(previousEffects));
        if (previousStore) Preferences::Install(std::move(previousStore));
        if (previousFrameRate) SaveManager::configuredFrameRate = *previousFrameRate;
        if (!folder.empty() && !HasFailure()) fs::remove_all(folder);
    }

    template <class Drawer>
    static void AttachEffects(Drawer& drawer) {
        drawer.SetFrameEffects([](Texture& frame) { return ScreenEffect::ApplyAll(frame); },
                               [] { return ScreenEffect::AnyActive(); });
    }

    std::unique_ptr<PreferenceStore> previousStore;
    std::optional<int> previousFrameRate;
    std::unique_ptr<EffectRenderer> previousEffects;
    fs::path folder;
};

TEST_F(WindowShowsEveryScreen, TheWindowsWalkShowsTheHeadlessPictures) {
    // Headless first, on the window's canvas.
    Screen::SetSize(canvasWidth, canvasHeight);
    std::map<std::string, fs::path> headless;
    {
        PngScreenshot camera;
        AttachEffects(camera);
        ScreenTourOptions tour;
        tour.lastScreen = lastScreen;
        tour.atScreen = [&](const std::string& screen) {
            const fs::path file = folder / "headless" / (screen + ".png");
            ASSERT_EQ(camera.Capture(file), "") << screen;
            headless[screen] = file;
        };
        const ScreenTourResult result = RunScreenTour(tour);
        ASSERT_TRUE(result.finished) << "headless: " << result.problem;
    }

    // The driver lives as long as the walk: what is known of its window is kept here.
    WindowScreenDriver* window = nullptr;
    std::optional<std::string> windowError;
    std::string videoDriver;
    std::map<std::string, fs::path> shown;
    ScreenTourOptions tour;
    tour.lastScreen = lastScreen;
    tour.makeDriver = [&](Engine& engine) {
        auto driver = std::make_unique<WindowScreenDriver>(
            engine,
            DesktopOptions{"Velmora screens test", canvasWidth, canvasHeight, false, false});
        window = driver.get();
        windowError = driver->error();
        videoDriver = CurrentVideoDriver();
        if (driver->error().empty()) AttachEffects(driver->desktop());
        return std::unique_ptr<ScreenDriver>(std::move(driver));
    };
    tour.atScreen = [&](const std::string& screen) {
        const fs::path file = folder / "window" / (screen + ".png");
        const std::string problem = window->Capture(file);
        EXPECT_EQ(problem, "") << screen;
        if (problem.empty()) shown[screen] = file;
    };
    // The walk stops at its first wait if the window did not open or does not run on x11;
    // both are reasons to skip, told apart below.
    const ScreenTourResult result = RunScreenTour(tour);
    ASSERT_TRUE(windowError.has_value()) << "the walk made no driver";
    if (!windowError->empty()) GTEST_SKIP() << "no window here: " << *windowError;
    if (const std::string why = NotOnX11(videoDriver); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(result.finished) << "in the window: " << result.problem;
    ASSERT_EQ(shown.size(), headless.size()) << "the window's walk took other screens";

    for (const auto& [screen, file] : headless) {
        SCOPED_TRACE(screen);
        ASSERT_EQ(shown.count(screen), 1u);
        const golden::Picture a = golden::Picture::Load(file);
        const golden::Picture b = golden::Picture::Load(shown[screen]);
        ASSERT_TRUE(a.error.empty() && b.error.empty()) << a.error << b.error;
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        const golden::Difference d = golden::Compare(a, b);
        std::printf(
            "%s, window against headless: worst channel difference %d, %.4f%% of pixels "
            "within %d\n",
            screen.c_str(), d.worst, d.sameShare * 100, golden::channelTolerance);
        EXPECT_GE(d.sameShare, matchingShare)
            << "the window shows another picture than the headless walk; both are kept in "
            << folder;
    }
    // The sample kept as goldens at this size: the window shows what they show.
    for (const std::string& screen : golden::windowSample) {
        SCOPED_TRACE(screen);
        ASSERT_EQ(shown.count(screen), 1u);
        const golden::Picture kept =
            golden::Picture::Load(golden::Folder() / (golden::WindowSampleName(screen) + ".png"));
        const golden::Picture b = golden::Picture::Load(shown[screen]);
        ASSERT_TRUE(kept.error.empty()) << kept.error;
        const golden::Difference d = golden::Compare(kept, b);
        std::printf("%s, window against its golden: %.4f%% of pixels within %d\n", screen.c_str(),
                    d.sameShare * 100, golden::channelTolerance);
        EXPECT_GE(d.sameShare, matchingShare) << "the window's picture is kept in " << folder;
    }
}

}  // namespace
}  // namespace velmora::testing
