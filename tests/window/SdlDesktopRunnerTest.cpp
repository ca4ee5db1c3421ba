#include "platform/desktop/SdlDesktopRunner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

// SDL's offscreen video driver (set for every test program by CTest) gives a real window and
// renderer without a display.
class DesktopRunnerTest : public EngineTest {
protected:
    void SetUp() override {
        Input::Reset();
        desktop = std::make_unique<SdlDesktopRunner>(engine, DesktopOptions{"test", 320, 180, false, false});
        if (!desktop->error().empty()) GTEST_SKIP() << "no window here: " << desktop->error();
        desktop->SetPauseHook([this](bool paused) { pauses.push_back(paused); });
    }
    void TearDown() override {
        desktop.reset();
        Input::Reset();
        EngineTest::TearDown();
    }
    static void PushWindowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        SDL_PushEvent(&e);
    }
    // Runs the loop for a number of its turns, frames or not.
    void RunTurns(int turns) {
        desktop->Run([&] { return turns-- > 0; });
    }

    std::unique_ptr<SdlDesktopRunner> desktop;
    std::vector<bool> pauses;
};

TEST_F(DesktopRunnerTest, RunsFramesOnRealTime) {
    const auto before = Time::FrameCount();
    desktop->Run({}, 3);
    EXPECT_EQ(Time::FrameCount(), before + 3);
    EXPECT_GT(Time::RealtimeSinceStartup(), 0.0);
}

TEST_F(DesktopRunnerTest, LosingFocusStopsTheWholeGameUntilItComesBack) {
    desktop->Run({}, 1);
    const auto frames = Time::FrameCount();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    RunTurns(3);
    EXPECT_TRUE(desktop->paused());
    EXPECT_EQ(Time::FrameCount(), frames) << "no frame runs while the window is away";

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    desktop->Run({}, 1);
    EXPECT_FALSE(desktop->paused());
    EXPECT_EQ(Time::FrameCount(), frames + 1);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(DesktopRunnerTest, MinimisingPausesAndRestoringResumes) {
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    RunTurns(2);
    EXPECT_TRUE(desktop->paused());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    RunTurns(1);
    EXPECT_FALSE(desktop->paused());
}

TEST_F(DesktopRunnerTest, KeysAndTheMouseReachInputInTheNextFrame) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 80;
    SDL_PushEvent(&click);
    desktop->Run({}, 1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(100, 1080 - 80)) << "y up, on the reference canvas";
}

}  // namespace
}  // namespace velmora::testing
