// Every screen of the game as the player sees it, held against the goldens in
// tests/goldens/screens/<screen>-<language>.png: the walk of autoplay/ScreenTour (the start-up
// loading bar and its failure, the main menu and its windows, the cards, the profile, album
// and full view, the level window open and locked, each guide page, the game's windows, its
// move and each final result), in English and Russian, drawn headless at 960x540 with the seed
// 7, so one build draws the same pictures on every run and machine. The tolerance is that of
// support/GoldenPicture.h: a pixel is the same within 8 per channel, a picture matches when
// 99.95% of its pixels are.
//
// A sample of the menu's screens is also kept at the window's own canvas size, 1920x1080
// (tests/goldens/screens-1920/), in English: the window test under Xvfb holds what the window
// shows against these same files.
//
// Rewriting every golden after an intended change is one command (then look at them):
//   VELMORA_UPDATE_GOLDENS=1 ctest --test-dir build/debug -R Golden

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "autoplay/ScreenTour.h"
#include "content/localization/Language.h"
#include "content/packages/CachedVideos.h"
#include "platform/desktop/PngScreenshot.h"
#include "platform/services/EnumJson.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Screen.h"
#include "shell/CpuEffectRenderer.h"
#include "shell/MobileBlur.h"
#include "support/GoldenPicture.h"
#include "support/TempFolder.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// Small pictures keep the goldens small; the layout is the same at any size of this shape.
constexpr int shotWidth = 960;
constexpr int shotHeight = 540;

struct LanguageCase {
    Language language;
    const char* name;
};

// A memory store in the given language (none: the default), the video cache cleared and the
// screen at the given size, all undone afterwards; the shots go to a temporary folder.
class GoldenStage {
public:
    GoldenStage(int width, int height, std::optional<Language> language)
        : previousStore(Preferences::Install(std::make_unique<MemoryPreferenceStore>())) {
        if (language) Preferences::SetString("Lang", EnumToJson(*language));
        CachedVideos::Clear();
        Screen::SetSize(width, height);
    }
    ~GoldenStage() {
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        CachedVideos::Clear();
        Preferences::Install(std::move(previousStore));
    }
    GoldenStage(const GoldenStage&) = delete;
    GoldenStage& operator=(const GoldenStage&) = delete;

private:
    std::unique_ptr<PreferenceStore> previousStore;
};

// English at the window's canvas size.
class ScreenGoldens_Window : public ::testing::Test {
protected:
    GoldenStage stage{golden::windowWidth, golden::windowHeight, std::nullopt};
    velmora::testing::TempFolder shots{"velmora-window-goldens"};
    const fs::path& folder = shots.Path();
};

class ScreenGoldens : public ::testing::TestWithParam<LanguageCase> {
protected:
    GoldenStage stage{shotWidth, shotHeight, GetParam().language};
    velmora::testing::TempFolder shots{"velmora-screen-goldens"};
    const fs::path& folder = shots.Path();
};

TEST_P(ScreenGoldens, EveryScreenLooksAsItDid) {
    // The camera's screen effects (the menu's background blur) as the game draws them.
    auto previousEffects = EffectRenderer::Install(std::make_unique<CpuEffectRenderer>());
    PngScreenshot camera;
    camera.SetFrameEffects([](Texture& frame) { return ScreenEffect::ApplyAll(frame); },
                           [] { return ScreenEffect::AnyActive(); });
    std::set<std::string> checked;
    ScreenTourOptions tour;
    tour.atScreen = [&](const std::string& screen) {
        const std::string name = screen + "-" + GetParam().name;
        const fs::path shot = folder / (name + ".png");
        const std::string error = camera.Capture(shot);
        EXPECT_EQ(error, "") << name;
        if (!error.empty()) return;
        SCOPED_TRACE(name);
        golden::Check(shot, "screens/" + name);
        checked.insert(screen);
    };
    const ScreenTourResult result = RunScreenTour(tour);
    EffectRenderer::Install(std::move(previousEffects));
    ASSERT_TRUE(result.finished) << result.problem;
    EXPECT_EQ(checked, std::set<std::string>(ScreenTourNames().begin(), ScreenTourNames().end()))
        << "every screen of the walk has its golden";
}

// The screens of the sample at the window's canvas size; the window test reads the same list.
TEST_F(ScreenGoldens_Window, TheWindowsSampleLooksAsItDid) {
    auto previousEffects = EffectRenderer::Install(std::make_unique<CpuEffectRenderer>());
    PngScreenshot camera;
    camera.SetFrameEffects([](Texture& frame) { return ScreenEffect::ApplyAll(frame); },
                           [] { return ScreenEffect::AnyActive(); });
    std::set<std::string> checked;
    ScreenTourOptions tour;
    tour.lastScreen = golden::windowSample.back();
    tour.atScreen = [&](const std::string& screen) {
        if (std::find(golden::windowSample.begin(), golden::windowSample.end(), screen) ==
            golden::windowSample.end()) {
            return;
        }
        const fs::path shot = folder / (screen + ".png");
        ASSERT_EQ(camera.Capture(shot), "") << screen;
        SCOPED_TRACE(screen);
        golden::Check(shot, golden::WindowSampleName(screen));
        checked.insert(screen);
    };
    const ScreenTourResult result = RunScreenTour(tour);
    EffectRenderer::Install(std::move(previousEffects));
    ASSERT_TRUE(result.finished) << result.problem;
    EXPECT_EQ(checked.size(), golden::windowSample.size());
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenGoldens,
                         ::testing::Values(LanguageCase{Language::English, "en"},
                                           LanguageCase{Language::Russian, "ru"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
