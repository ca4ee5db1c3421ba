#include "platform/desktop/SdlDesktopRunner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/Camera.h"
#include "platform/ui/PausedNote.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;

// No cap on the frames a second, so that a frame's time is the host's alone and not the pace
// the runner keeps to.
constexpr int unpacedCap = -1;

// A clock that moves only when the test moves it; a wait for the next frame jumps it to the
// moment asked for, so pacing shows in the frame times the engine is given.
struct FakeClock {
    RunnerClock::TimePoint now{};

    RunnerClock Clock() {
        return {[this] { return now; },
                [this](RunnerClock::TimePoint until) { now = std::max(now, until); }};
    }
};

// The real seconds of every frame, as the engine passed them on to the game.
class FrameTimes : public Component {
public:
    std::vector<double> seconds;

protected:
    void OnFrame() override { seconds.push_back(Time::UnscaledDeltaTime()); }
};

// SDL's offscreen video driver (set for every test program by its main) gives a real window
// and renderer without a display; the same tests also run under an X server (xvfb-run with
// SDL_VIDEODRIVER=x11), where the window system sends events of its own.
class DesktopRunnerTest : public EngineTest {
protected:
    void SetUp() override {
        Input::Reset();
        Open(320, 180);
    }
    void TearDown() override {
        desktop.reset();
        Input::Reset();
        EngineTest::TearDown();
    }
    void Open(int width, int height) {
        desktop.reset();
        desktop = std::make_unique<SdlDesktopRunner>(
            engine, DesktopOptions{"test", width, height, false, false});
        if (!desktop->error().empty()) GTEST_SKIP() << "no window here: " << desktop->error();
        desktop->SetPauseHook([this](bool paused) { pauses.push_back(paused); });
    }
    void PushWindowEvent(Uint8 which, Uint32 windowID = 0) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowID != 0 ? windowID : SDL_GetWindowID(desktop->window());
        e.window.event = which;
        SDL_PushEvent(&e);
    }
    // Runs the loop for a number of its turns, frames or not.
    void RunTurns(int turns) {
        desktop->Run([&] { return turns-- > 0; });
    }
    // Runs one frame, in a bounded number of turns should the window be paused.
    void RunOneFrame() {
        const auto before = Time::FrameCount();
        int turns = 20;
        desktop->Run([&] { return turns-- > 0; }, 1);
        ASSERT_EQ(Time::FrameCount(), before + 1) << "the runner stayed paused";
    }
    FrameTimes& Recorder() {
        return *GameObject::Create("frame times")->AddComponent<FrameTimes>();
    }

    std::unique_ptr<SdlDesktopRunner> desktop;
    std::vector<bool> pauses;
    FakeClock fake;
};

TEST_F(DesktopRunnerTest, RunsFramesOnRealTime) {
    const auto before = Time::FrameCount();
    desktop->Run({}, 3);
    EXPECT_EQ(Time::FrameCount(), before + 3);
    EXPECT_GT(Time::RealtimeSinceStartup(), 0.0);
}

TEST_F(DesktopRunnerTest, EachFrameCountsTheTimeSinceTheOneBefore) {
    desktop->SetClock(fake.Clock());
    desktop->SetFrameRateCap(unpacedCap);
    FrameTimes& times = Recorder();
    int turns = 4;
    // The host's turn before each frame takes 40 ms.
    desktop->Run([&] {
        fake.now += 40ms;
        return turns-- > 0;
    });
    EXPECT_EQ(times.seconds, (std::vector<double>(4, 0.04f)));
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.16, 1e-9);
}

TEST_F(DesktopRunnerTest, TheTimeBetweenTwoRunsReachesTheGame) {
    desktop->SetClock(fake.Clock());
    desktop->SetFrameRateCap(unpacedCap);
    FrameTimes& times = Recorder();
    desktop->Run({}, 1);
    fake.now += 250ms;  // the host does something else for a while
    desktop->Run({}, 2);
    fake.now += 100ms;
    desktop->Run({}, 1);
    EXPECT_EQ(times.seconds, (std::vector<double>{0, 0.25f, 0, 0.1f}))
        << "the first frame of a run counts the time since the last frame of the one before";
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.35, 1e-9);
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

TEST_F(DesktopRunnerTest, APauseCountsNoTimeEvenAcrossRuns) {
    desktop->SetClock(fake.Clock());
    FrameTimes& times = Recorder();
    desktop->Run({}, 1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    int turns = 3;
    desktop->Run([&] {
        fake.now += 1s;  // away for a while, in this run...
        return turns-- > 0;
    });
    ASSERT_TRUE(desktop->paused());
    fake.now += 5s;  // ...and between the runs
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    turns = 1;
    desktop->Run([&] {
        fake.now += 20ms;
        return turns-- > 0;
    });
    EXPECT_FALSE(desktop->paused());
    EXPECT_EQ(times.seconds, (std::vector<double>{0, 0.02f}))
        << "the frame after the pause counts only the time since the window came back";
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.02, 1e-9);
}

// The colour of one pixel of the window (its own pixels, y down) as the frame was drawn.
Color PixelAt(SDL_Renderer* renderer, int x, int y) {
    Uint8 pixel[4] = {};
    SDL_Rect one{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4), 0)
        << SDL_GetError();
    return Color(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, 1);
}

TEST_F(DesktopRunnerTest, APauseDimsTheLastPictureUnderANoteUntilTheGameGoesOn) {
    GameObject::Create(std::string(Camera::MainCameraName))
        ->AddComponent<Camera>()
        ->backgroundColor = Color::White();
    std::string language = "Paused";
    desktop->SetPausedText([&language] { return language; });
    int drawn = 0;
    Color corner, card;
    desktop->SetBeforePresent([&](SDL_Renderer* renderer) {
        ++drawn;
        corner = PixelAt(renderer, 20, 20);
        // The window shows the canvas at a sixth of its size: inside the card (480 x 160 on the
        // canvas), clear of its word.
        card = PixelAt(renderer, (960 - 200) / 6, 540 / 6);
    });
    RunOneFrame();
    EXPECT_NEAR(corner.r, 1.0f, 0.01f);
    EXPECT_FALSE(desktop->pausedNote().Shown());

    language = "Пауза";  // the player changed the language since the last pause
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    RunTurns(3);
    ASSERT_TRUE(desktop->paused());
    ASSERT_TRUE(desktop->pausedNote().Shown());
    EXPECT_EQ(desktop->pausedNote().Label()->text, "Пауза");
    EXPECT_EQ(drawn, 2) << "the note is drawn once when the pause starts, not on every turn";
    EXPECT_NEAR(corner.r, PausedNote::pictureBrightness, 0.01f) << "the picture dims to 60 %";
    EXPECT_NEAR(corner.g, PausedNote::pictureBrightness, 0.01f);
    // The card (#141A2A at 85 %) over the dimmed picture.
    EXPECT_NEAR(card.b, 0.165f * 0.85f + PausedNote::pictureBrightness * 0.15f, 0.02f);
    EXPECT_LT(card.r, card.b);

    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    RunTurns(1);
    EXPECT_EQ(drawn, 3) << "a window system that lost the picture gets it again";

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    RunOneFrame();
    EXPECT_FALSE(desktop->pausedNote().Shown());
    EXPECT_NEAR(corner.r, 1.0f, 0.01f) << "the game's own picture again";
}

TEST_F(DesktopRunnerTest, AMinimisedWindowDrawsNoNote) {
    int drawn = 0;
    desktop->SetBeforePresent([&](SDL_Renderer*) { ++drawn; });
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    RunTurns(2);
    ASSERT_TRUE(desktop->paused());
    EXPECT_EQ(drawn, 0) << "nobody can see it";
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    RunTurns(1);
}

// F11 fills the display with the window itself, so that it works with no window manager to
// ask (an X server alone): the window's and the renderer's size are the display's; F11 again
// puts the window back where it was, at its size.
TEST_F(DesktopRunnerTest, F11FillsTheDisplayAndGoesBackToTheWindowBefore) {
    SDL_Window* window = desktop->window();
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    SDL_SetWindowPosition(window, 40, 30);
    RunTurns(3);
    const WindowPlace before = desktop->Place();
    ASSERT_EQ(before.width, 320);
    ASSERT_EQ(before.height, 180);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display), 0);
    auto pressF11 = [&] {
        for (bool down : {true, false}) {
            SDL_Event key{};
            key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            key.key.windowID = SDL_GetWindowID(window);
            key.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            key.key.keysym.sym = SDLK_F11;
            ASSERT_EQ(SDL_PushEvent(&key), 1);
        }
        // The window system answers the move and the resize with events of its own.
        for (int turn = 0; turn < 20; ++turn) {
            RunTurns(1);
            SDL_Delay(10);
        }
    };
    pressF11();
    EXPECT_TRUE(desktop->fullscreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, display.w);
    EXPECT_EQ(h, display.h);
    SDL_GetRendererOutputSize(renderer, &w, &h);
    EXPECT_EQ(w, display.w) << "the picture is drawn for the window it is shown in";
    EXPECT_EQ(h, display.h);
    EXPECT_TRUE(desktop->Place().fullscreen);
    EXPECT_EQ(desktop->Place().width, 320) << "full screen remembers the window's own size";

    pressF11();
    EXPECT_FALSE(desktop->fullscreen());
    const WindowPlace after = desktop->Place();
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    SDL_GetRendererOutputSize(renderer, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
}

TEST_F(DesktopRunnerTest, OpensWhereItWasLeftAndInFullScreenIfItWasLeftSo) {
    desktop.reset();
    desktop = std::make_unique<SdlDesktopRunner>(
        engine, DesktopOptions{"test", 300, 200, false, true, 0, 50, 60});
    ASSERT_TRUE(desktop->error().empty()) << desktop->error();
    RunTurns(5);
    EXPECT_TRUE(desktop->fullscreen());
    const WindowPlace place = desktop->Place();
    EXPECT_EQ(place.width, 300);
    EXPECT_EQ(place.height, 200);
    desktop->SetFullscreen(false);
    for (int turn = 0; turn < 20; ++turn) {
        RunTurns(1);
        SDL_Delay(10);
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(desktop->window(), &x, &y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
}

TEST_F(DesktopRunnerTest, AnotherWindowsFocusLeavesTheGameRunning) {
    const Uint32 other = SDL_GetWindowID(desktop->window()) + 1;
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, other);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED, other);
    const auto frames = Time::FrameCount();
    RunTurns(2);
    EXPECT_FALSE(desktop->paused());
    EXPECT_EQ(Time::FrameCount(), frames + 2);
    EXPECT_TRUE(pauses.empty());
}

TEST_F(DesktopRunnerTest, MinimisingPausesAndRestoringResumes) {
    for (Uint8 away : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
        PushWindowEvent(away);
        RunTurns(2);
        EXPECT_TRUE(desktop->paused()) << int(away);
        PushWindowEvent(away == SDL_WINDOWEVENT_MINIMIZED ? SDL_WINDOWEVENT_RESTORED
                                                          : SDL_WINDOWEVENT_SHOWN);
        RunTurns(1);
        EXPECT_FALSE(desktop->paused()) << int(away);
    }
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
}

// Without vsync the runner keeps to the target frame rate, held down to its cap: frames are
// due at even steps, so the host's time between frames does not slow the rate; a host slower
// than a step runs free.
struct PacingCase {
    const char* name;
    int targetFrameRate;
    int frameRateCap;
    std::chrono::milliseconds hostTurn;  // what the host's turn before each frame takes
    double steadyFrameSeconds;           // each frame's time once the pace holds
};

void PrintTo(const PacingCase& c, std::ostream* os) {
    *os << c.name;
}

class DesktopRunnerPacing : public DesktopRunnerTest,
                            public ::testing::WithParamInterface<PacingCase> {
protected:
    // The frame times of eight frames at the given target, once the pace holds.
    std::vector<double> SteadyFrameTimes(int targetFrameRate, std::chrono::milliseconds hostTurn) {
        desktop->SetClock(fake.Clock());
        Time::SetTargetFrameRate(targetFrameRate);
        FrameTimes& times = Recorder();
        int turns = 8;
        desktop->Run([&] {
            fake.now += hostTurn;
            return turns-- > 0;
        });
        EXPECT_EQ(times.seconds.size(), 8u);
        // The first two frames find the pace: the first has no step before it to keep to.
        if (times.seconds.size() < 2) return {};
        return {times.seconds.begin() + 2, times.seconds.end()};
    }
};

TEST_P(DesktopRunnerPacing, KeepsToTheTargetFrameRateUpToTheCap) {
    const PacingCase& c = GetParam();
    desktop->SetFrameRateCap(c.frameRateCap);
    const std::vector<double> seconds = SteadyFrameTimes(c.targetFrameRate, c.hostTurn);
    for (std::size_t frame = 0; frame < seconds.size(); ++frame) {
        EXPECT_NEAR(seconds[frame], c.steadyFrameSeconds, 1e-6) << "frame " << frame + 2;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopRunnerPacing,
    ::testing::Values(PacingCase{"SleepsOutTheRestOfEachStep", 50, 1000, 5ms, 0.02},
                      PacingCase{"ASlowHostRunsFree", 50, 1000, 30ms, 0.03},
                      PacingCase{"TheCapHoldsAHighTargetDown", 2000, 40, 5ms, 0.025},
                      PacingCase{"NoTargetKeepsToTheCap", -1, 50, 5ms, 0.02}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopRunnerPacing, ByDefaultAHighTargetKeepsToTheDisplaysRefreshRate) {
    ASSERT_GT(desktop->DisplayRefreshRate(), 0);
    const double period = 1.0 / desktop->DisplayRefreshRate();
    for (double seconds : SteadyFrameTimes(2000, 1ms)) EXPECT_NEAR(seconds, period, 1e-6);
}

TEST_F(DesktopRunnerTest, CallsTheReadBackHookWithTheDrawnFrameBeforePresenting) {
    Color seen;
    int calls = 0;
    desktop->SetBeforePresent([&](SDL_Renderer* renderer) {
        ++calls;
        Uint8 pixel[4] = {};
        SDL_Rect one{10, 10, 1, 1};
        ASSERT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4), 0)
            << SDL_GetError();
        seen = Color(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, 1);
    });
    // Without a camera the frame is cleared to black; a frame of one colour shows whether
    // the hook saw a drawn frame rather than whatever the renderer held before it.
    SDL_Renderer* renderer = SDL_GetRenderer(desktop->window());
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    RunOneFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(seen.r + seen.g + seen.b, 0.0f, 0.01f) << "the hook saw the frame as it was drawn";

    desktop->SetBeforePresent({});
    RunOneFrame();
    EXPECT_EQ(calls, 1) << "an empty hook is not called";
}

// A click on the window reaches the game on the reference canvas (y up), whatever the
// window's shape: the canvas fills it with bars on two sides.
struct ClickCase {
    const char* name;
    int windowWidth;
    int windowHeight;
    int x;  // the click in the window's pixels, y down
    int y;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class DesktopRunnerInput : public DesktopRunnerTest,
                           public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DesktopRunnerInput, KeysAndTheMouseReachInputInTheNextFrame) {
    const ClickCase& c = GetParam();
    Open(c.windowWidth, c.windowHeight);
    if (IsSkipped()) return;
    SDL_Window* window = desktop->window();
    ASSERT_NE(window, nullptr);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    ASSERT_EQ(width, c.windowWidth);
    ASSERT_EQ(height, c.windowHeight);

    // On a real display the pointer is somewhere in the window too, and the window system
    // reports where; put it where the click is, so that its reports agree with the click.
    SDL_WarpMouseInWindow(window, c.x, c.y);
    const Uint32 id = SDL_GetWindowID(window);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = id;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_SPACE;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = id;  // the window's own click, as the window system sends it
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.clicks = 1;
    click.button.x = c.x;
    click.button.y = c.y;
    ASSERT_EQ(SDL_PushEvent(&click), 1) << SDL_GetError();
    RunOneFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The window shows the canvas at a sixth of its size in every case; SDL rounds the
    // mapped point to whole pixels.
    const Vector2 at = Input::MousePosition();
    EXPECT_NEAR(at.x, 300, 1.0f) << "on the reference canvas";
    EXPECT_NEAR(at.y, 1080 - 240, 1.0f) << "y up, on the reference canvas";

    key.type = SDL_KEYUP;
    key.key.state = SDL_RELEASED;
    click.type = SDL_MOUSEBUTTONUP;
    click.button.state = SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    ASSERT_EQ(SDL_PushEvent(&click), 1);
    RunOneFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

INSTANTIATE_TEST_SUITE_P(Windows, DesktopRunnerInput,
                         ::testing::Values(ClickCase{"OfTheCanvasShape", 320, 180, 50, 40},
                                           ClickCase{"WithBarsLeftAndRight", 400, 180, 40 + 50, 40},
                                           ClickCase{"WithBarsAboveAndBelow", 320, 240, 50,
                                                     30 + 40}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
