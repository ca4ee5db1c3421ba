// The game in a real window on an X display: it opens, plays a move from taps that arrive as the
// window system's mouse events, and the window shows what the headless renderer draws of the
// same frame. Without an X display (no DISPLAY, or SDL not on its "x11" driver) the test is
// skipped: the off-screen driver the other tests use proves nothing about a real window.
//
// The game runs on real time here, so the test waits on the game's state, never on a clock,
// and every wait is bounded in frames.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "content/SaveManager.h"
#include "content/packages/CachedVideos.h"
#include "gameplay/BodyPart.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameRoulette.h"
#include "gameplay/Inventory.h"
#include "gameplay/ItemHandler.h"
#include "gameplay/PowerBar.h"
#include "gameplay/PowerHandler.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/desktop/PngScreenshot.h"
#include "platform/desktop/SdlDesktopRunner.h"
#include "platform/desktop/WindowPixels.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "presentation/BlackScreen.h"
#include "shell/GameScreenState.h"
#include "shell/SceneRegistry.h"
#include "support/GoldenPicture.h"
#include "support/XDisplay.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* windowTitle = "Velmora window test";
// The reference canvas the desktop runner draws on; a window of its size shows it unscaled, so
// the window's pixels can be held against the headless picture pixel for pixel.
constexpr int canvasWidth = 1920;
constexpr int canvasHeight = 1080;
// At 60 frames a second: the opening within a minute, a tap's effect within ten seconds,
// the whole move (the roulette, the counters) within 25 seconds. A debug build draws the full
// canvas on the software renderer at some 25 frames a second, so these are also the bounds of
// the test's run time.
// The game is held to that rate (without vsync it would otherwise run as fast as the renderer
// draws, and a fast one would spend the frames before the game time the bounds are meant for).
constexpr int framesPerSecond = 60;
constexpr int startFrames = 1200;
constexpr int tapEffectFrames = 600;
constexpr int moveFrames = 1500;
constexpr int channelTolerance = 8;
constexpr double matchingShare = 0.995;

using game_screen::ReadyForMove;
using game_screen::Shown;
using game_screen::Tappable;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Uint8> rgba;
};

// Per-channel differences of two pictures of one size: the largest, and the share of pixels
// whose channels all stay within the tolerance.
std::pair<int, double> Compare(const Picture& a, const Picture& b) {
    const std::size_t pixels = a.rgba.size() / 4;
    std::size_t same = 0;
    int worst = 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c) {  // the window has no alpha of its own
            most = std::max(most, std::abs(int(a.rgba[p * 4 + c]) - int(b.rgba[p * 4 + c])));
        }
        worst = std::max(worst, most);
        if (most <= channelTolerance) ++same;
    }
    return {worst, pixels == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(pixels)};
}

class WindowPlaysAMove : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = NoXDisplay(); !why.empty()) GTEST_SKIP() << why;
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        previousFrameRate = SaveManager::configuredFrameRate;
        SaveManager::configuredFrameRate = framesPerSecond;
        CachedVideos::Clear();
        Input::Reset();
        engine = std::make_unique<Engine>();
        desktop = std::make_unique<SdlDesktopRunner>(
            *engine, DesktopOptions{windowTitle, canvasWidth, canvasHeight, false, false});
        if (!desktop->error().empty()) GTEST_SKIP() << "no window here: " << desktop->error();
        if (const std::string why = NotOnX11(CurrentVideoDriver()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        window = desktop->window();
        ASSERT_NE(window, nullptr);
        SceneRegistry::RegisterScenes(*engine);
        SceneRegistry::StartGame({.signature = SceneRegistry::SignatureOf(1), .level = 0});
        SceneRegistry::ClearSceneStatics();
        engine->LoadScene(SceneRegistry::menuScene);
    }
    void TearDown() override {
        desktop.reset();
        engine.reset();
        Input::Reset();
        SceneRegistry::CancelPendingGame();
        SceneRegistry::ClearSceneStatics();
        CachedVideos::Clear();
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        if (previousStore) Preferences::Install(std::move(previousStore));
        if (previousFrameRate) SaveManager::configuredFrameRate = *previousFrameRate;
    }

    // Runs frames until condition holds, at most `frames` of them.
    bool RunUntil(const std::function<bool()>& condition, int frames) {
        int left = frames;
        bool met = false;
        desktop->Run([&] {
            met = condition();
            return !met && left-- > 0;
        });
        return met || condition();
    }

    // The object's place in the window's pixels (y down).
    SDL_Point WindowPointOf(const GameObject& object) const {
        return WindowPixelOf(window, AutoPlayer::ScreenPointOf(object));
    }

    // A left click at the object's place: pressed in one frame and released in the next, as a
    // finger's tap.
    void Tap(const GameObject& object) {
        const SDL_Point at = WindowPointOf(object);
        const int x = at.x, y = at.y;
        for (bool down : {true, false}) {
            PushClick(x, y, down);
            desktop->Run({}, 1);
        }
    }

    void PushClick(int x, int y, bool down) {
        EXPECT_TRUE(PushLeftClick(window, {x, y}, down)) << SDL_GetError();
    }

    std::string State() const {
        std::string text = std::to_string(Time::TimeSinceStart()) + " s of game time";
        const UIGameManager* screen = UIGameManager::single.get();
        if (desktop->paused()) text += ", window paused";
        if (!GameManager::isStarted()) text += ", not started";
        if (GameManager::isPaused()) text += ", game paused";
        if (screen != nullptr && Shown(screen->lockOverlap.get())) text += ", lock overlay shown";
        if (Inventory::single && !Shown(Inventory::single->holder)) text += ", tools hidden";
        if (screen != nullptr && screen->roulette && screen->roulette->GetState()) {
            text += ", roulette turning";
        }
        if (screen != nullptr && Shown(screen->skipVideoButton.get())) text += ", skip shown";
        if (PowerHandler::currPower) text += ", an intensity chosen";
        return text;
    }

    // What an open zone shows, for the message of a zone that offered nothing.
    static std::string Diagnose(const BodyPart* zone) {
        if (zone == nullptr) return ": the zone is gone";
        std::string text = zone->isAnimating ? ": its mark is animating" : ": its mark is still";
        text += BodyPart::currBodyPart.get() == zone ? ", it is open" : ", it is closed";
        if (const PowerBar* panel = PowerBar::single.get()) {
            for (const GameObject* button : panel->Buttons) {
                text += Tappable(button) ? ", intensity on" : ", intensity off";
            }
        }
        return text;
    }

    // A click the game did not take yet (an element still settling) is tried again a few
    // frames later, a few times.
    bool TapUntil(const GameObject& object, const std::function<bool()>& tookIt) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            Tap(object);
            if (RunUntil(tookIt, 10)) return true;
        }
        return false;
    }

    // The window's next frame, read from its renderer after the frame is drawn and before it
    // is presented: after presenting, an accelerated renderer's pixels are undefined.
    Picture ReadWindow() {
        WindowFrame frame = ReadNextWindowFrame(*desktop, 20);  // a paused window runs no frame
        if (!frame.problem.empty()) {
            ADD_FAILURE() << frame.problem << (desktop->paused() ? " (the window is paused)" : "");
            return {};
        }
        return {frame.width, frame.height, std::move(frame.rgba)};
    }

    // The headless renderer's picture of the same frame.
    static Picture Headless(const fs::path& file) {
        Picture picture;
        PngScreenshot shot;
        const std::string problem = shot.Capture(file);
        if (!problem.empty()) {
            ADD_FAILURE() << problem;
            return picture;
        }
        golden::Picture loaded = golden::Picture::Load(file);
        if (!loaded.error.empty()) {
            ADD_FAILURE() << loaded.error;
            return picture;
        }
        picture.width = loaded.width;
        picture.height = loaded.height;
        picture.rgba = std::move(loaded.rgba);
        return picture;
    }

    // The window's next frame against the headless renderer's picture of the same frame: no
    // frame runs between the two.
    void ExpectWindowShowsTheHeadlessPicture(const char* when) {
        const Picture shown = ReadWindow();
        char pattern[] = "/tmp/velmora-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const fs::path folder = pattern;
        const Picture drawn = Headless(folder / "headless.png");
        const bool sameSize = shown.width == drawn.width && shown.height == drawn.height;
        const auto [worst, share] =
            sameSize ? Compare(shown, drawn) : std::pair<int, double>{255, 0.0};
        if (sameSize && share >= matchingShare) {
            fs::remove_all(folder);
        } else {
            // Both pictures are kept for a look at what differs.
            Save(shown, folder / "window.png");
            std::printf("%s: the two pictures are kept in %s\n", when, folder.c_str());
        }
        ASSERT_EQ(shown.width, drawn.width) << when;
        ASSERT_EQ(shown.height, drawn.height) << when;
        RecordProperty(std::string(when) + " worst", worst);
        std::printf(
            "%s, window against headless: worst channel difference %d, %.4f%% of pixels "
            "within %d\n",
            when, worst, share * 100, channelTolerance);
        EXPECT_GE(share, matchingShare)
            << "at " << when << " the window shows another picture than the headless renderer "
            << "draws (worst difference " << worst << ")";
    }

    static void Save(const Picture& picture, const fs::path& file) {
        if (picture.rgba.empty()) return;
        std::vector<Uint8> pixels = picture.rgba;
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), picture.width, picture.height, 32,
                                               picture.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr) return;
        IMG_SavePNG(surface, file.c_str());
        SDL_FreeSurface(surface);
    }

    std::unique_ptr<PreferenceStore> previousStore;
    std::optional<int> previousFrameRate;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlDesktopRunner> desktop;
    SDL_Window* window = nullptr;
};

TEST_F(WindowPlaysAMove, ClicksPlayAMoveAndTheWindowShowsTheHeadlessPicture) {
    // The opening is skipped as a player would skip it, with a click on its button.
    bool skipped = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            const UIGameManager* screen = UIGameManager::single.get();
            if (!skipped && screen != nullptr && Tappable(screen->skipButton.get())) {
                skipped = true;
                Tap(*screen->skipButton.get());
            }
            return ReadyForMove();
        },
        startFrames))
        << "the game never offered a move (" << Time::TimeSinceStart() << " s of game time"
        << (desktop->paused() ? ", the window is paused" : "")
        << (GameManager::isStarted() ? "" : ", the game has not started") << ")";

    const GameObject* tool = nullptr;
    for (const GameObject* candidate : Inventory::single->itemsObjects) {
        if (Tappable(candidate)) {
            tool = candidate;
            break;
        }
    }
    ASSERT_NE(tool, nullptr);
    const ItemHandler* item = tool->GetComponent<ItemHandler>();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(TapUntil(*tool, [&] { return ItemHandler::currItem.get() == item; }))
        << "the click on the tool did not choose it";

    auto markedZone = []() -> BodyPart* {
        for (const auto& [id, zone] : BodyPart::bodyPartsRefs) {
            BodyPart* part = zone.get();
            if (part != nullptr && part->isEnabled && !part->isAnimating &&
                Shown(part->gameObject())) {
                return part;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return markedZone() != nullptr; }, tapEffectFrames));
    Ref<BodyPart> zone(markedZone());
    auto offered = []() -> GameObject* {
        const PowerBar* panel = PowerBar::single.get();
        if (panel == nullptr) return nullptr;
        for (GameObject* button : panel->Buttons) {
            if (Tappable(button)) return button;
        }
        return nullptr;
    };
    ASSERT_TRUE(
        TapUntil(*zone->gameObject(), [&] { return BodyPart::currBodyPart.get() == zone.get(); }))
        << "the click on zone " << zone->ID << " did not open it";
    ASSERT_TRUE(RunUntil(
        [&] { return zone && BodyPart::currBodyPart.get() == zone.get() && offered() != nullptr; },
        tapEffectFrames))
        << "the click on the zone did not open its intensities" << Diagnose(zone.get());

    // The window, with the zone open and its intensities offered, against the headless
    // renderer's picture of the same frame.
    ExpectWindowShowsTheHeadlessPicture("the open zone");

    GameObject* intensity = offered();
    const float livesBefore = GameManager::single->lives;
    const PowerHandler* handler = intensity->GetComponent<PowerHandler>();
    ASSERT_TRUE(TapUntil(*intensity, [&] { return PowerHandler::currPower.get() == handler; }))
        << "the click on the intensity did not start the move";

    // The move plays out: its video (skipped with a click on its button, as a player may), the
    // roulette, the counters; then the next move is offered (or the game has ended).
    std::optional<SDL_Point> pressed;
    ASSERT_TRUE(RunUntil(
        [&] {
            const UIGameManager* screen = UIGameManager::single.get();
            if (pressed) {
                PushClick(pressed->x, pressed->y, false);
                pressed.reset();
            } else if (screen != nullptr && Tappable(screen->skipVideoButton.get())) {
                pressed = WindowPointOf(*screen->skipVideoButton.get());
                PushClick(pressed->x, pressed->y, true);
            }
            return ReadyForMove() || (GameManager::single && GameManager::single->gameResult);
        },
        moveFrames))
        << "the move did not end: " << State();
    EXPECT_LT(GameManager::single->lives, livesBefore) << "the move cost no stamina";
    ExpectWindowShowsTheHeadlessPicture("the end of the move");
}

}  // namespace
}  // namespace velmora::testing
