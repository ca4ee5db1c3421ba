// Playing without a mouse, driven by SDL events through the desktop runner: the keyboard and a
// game controller move the focus ring over the tappable buttons of the shown screen and tap
// them; a touch screen's finger taps like the mouse; controllers are opened as they are
// plugged in and closed as they go.

#include "platform/ui/KeyboardFocus.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/desktop/SdlDesktopRunner.h"
#include "platform/desktop/SdlKeyMap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiPointerDispatcher.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;

// A clock that moves a fixed step a frame, so the ring's easing reads the same on any machine.
struct SteppedClock {
    RunnerClock::TimePoint now{};
    RunnerClock Clock() {
        // Reading the time is what advances it, and the wait does nothing, so frames run without
        // real delays. The first lambda holds a pointer to this object, which therefore must stay
        // in place for as long as the runner uses it.
        return {[this] { return now += 20ms; }, [](RunnerClock::TimePoint) {}};
    }
};

// A screen of its own: a column of three buttons (Start the main one), a back button in the
// top left corner, and a button under a window, which a tap cannot reach.
class KeyboardFocusTest : public EngineTest {
protected:
    // The size comes from fields, so a derived fixture can choose another window in its
    // constructor, which runs before SetUp.
    void SetUp() override { Open(windowWidth, windowHeight); }
    void Open(int width, int height) {
        Input::Reset();
        desktop = std::make_unique<SdlDesktopRunner>(
            engine, DesktopOptions{"focus test", width, height, false, false, -1});
        // The skip returns from here and the test body does not run, but TearDown still does, with
        // canvas and focus left null.
        if (!desktop->error().empty()) GTEST_SKIP() << "no window here: " << desktop->error();
        desktop->SetClock(clock.Clock());
        GameObject* eye = GameObject::Create(std::string(Camera::MainCameraName));
        eye->transform().localPosition = {0, 0, -10};
        eye->AddComponent<Camera>()->backgroundColor = Color::Black();
        GameObject::Create("EventSystem")->AddComponent<UiPointerDispatcher>();
        canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->layer = Layers::UI;
        canvas->AddComponent<Canvas>();
        MakeButton("Start", {0, 200}, {400, 100});
        MakeButton("Settings", {0, 0}, {400, 100});
        MakeButton("Info", {0, -200}, {400, 100});
        MakeButton("Back", {-760, 440}, {200, 100});
        MakeButton("Covered", {600, 0}, {200, 100});
        // Made after Covered and so drawn over it: the window spans 350 to 850 across and -200 to
        // 200 up, and Covered, from 500 to 700, lies wholly beneath it.
        Box("Window", {600, 0}, {500, 400}, Color(0.1f, 0.1f, 0.2f, 1));
        focus = GameObject::Create("Focus")->AddComponent<KeyboardFocus>();
        // The focus learns from these two tests which button it starts on and which one Escape
        // taps. Here they go by object name, so renaming a button in the scene means changing them
        // too.
        focus->roles.isMain = [](const GameObject& o) { return o.name() == "Start"; };
        focus->roles.isBack = [](const GameObject& o) { return o.name() == "Back"; };
        RunFrames(1);
    }
    void TearDown() override {
        // The runner goes first, because it holds the engine and a clock that points into this
        // fixture. The clock is declared after it and would otherwise be destroyed before it.
        // Input and Screen are static state that would carry over into the next test.
        desktop.reset();
        Input::Reset();
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        EngineTest::TearDown();
    }

    Image* Box(const std::string& name, Vector2 at, Vector2 size, Color color) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name, canvas);
        RectTransform::Of(object)->SetSizeDelta(size);
        RectTransform::Of(object)->SetAnchoredPosition(at);
        Image* face = object->AddComponent<Image>();
        face->color = color;
        return face;
    }
    void MakeButton(const std::string& name, Vector2 at, Vector2 size) {
        Image* face = Box(name, at, size, Color(0.2f, 0.5f, 0.7f, 1));
        face->cornerRadius = 24;
        auto* button = face->gameObject()->AddComponent<Button>();
        button->SetTargetGraphic(face);
        // An entry appears with a button's first click, so comparing the whole map also shows that
        // no other button was tapped.
        button->onClick.AddListener([this, name] { ++clicks[name]; });
        objects[name] = face->gameObject();
    }

    void RunFrames(int frames) { desktop->Run({}, frames); }
    // Taken by value because SDL wants a pointer it may write to, and it copies the event into its
    // queue. A result of 1 means queued; 0 means an event filter dropped it, and a negative number
    // is an error. A failed assertion leaves this helper, not the test that called it.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // A key pressed (or released), and a frame for it.
    void Hold(SDL_Keycode key, bool down) {
        // Zeroing the event also clears its repeat field, so SDL's readers see a fresh press and
        // not a held key repeating.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(desktop->window());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        Push(e);
        RunFrames(1);
    }
    // A key pressed in one frame and released in the next.
    void Key(SDL_Keycode key) {
        Hold(key, true);
        Hold(key, false);
    }
    void ControllerButton(Uint8 button) {
        // Press and release get a frame each, as in Key.
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.button = button;
            e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
            Push(e);
            RunFrames(1);
        }
    }
    // Sends one motion event and no return to the centre, so the stick counts as held there until
    // the next call. SDL's axes run from -32768 to 32767, with positive Y pointing down.
    void Stick(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        Push(e);
        RunFrames(1);
    }
    std::string FocusedName() const {
        const GameObject* object = focus->Focused();
        return object != nullptr ? object->name() : std::string("(none)");
    }

    // One sixth of the 1920 by 1080 canvas in both directions, so the shape is the same and the
    // canvas fills the window.
    int windowWidth = 320;
    int windowHeight = 180;
    std::unique_ptr<SdlDesktopRunner> desktop;
    SteppedClock clock;
    GameObject* canvas = nullptr;
    KeyboardFocus* focus = nullptr;
    std::map<std::string, int> clicks;
    std::map<std::string, GameObject*> objects;
};

TEST_F(KeyboardFocusTest, TheFirstKeyShowsTheRingOnTheMainButtonAndArrowsMoveItThatWay) {
    EXPECT_FALSE(focus->RingShown()) << "no ring before a key is used";
    // With no ring shown, the first key only brings it up on the main button; it does not also
    // move it down to Settings.
    Key(SDLK_DOWN);
    EXPECT_EQ(FocusedName(), "Start");
    EXPECT_TRUE(focus->RingShown());
    // Each step starts where the one before it ended, so the order of the rows matters. Left from
    // Start finds Back, although it lies higher up as well.
    const std::vector<std::pair<SDL_Keycode, const char*>> steps = {
        {SDLK_DOWN, "Settings"}, {SDLK_DOWN, "Info"},  {SDLK_DOWN, "Info"},  // the edge holds
        {SDLK_UP, "Settings"},   {SDLK_UP, "Start"},   {SDLK_LEFT, "Back"},
        {SDLK_RIGHT, "Start"},   {SDLK_RIGHT, "Start"}};  // the covered button is not there
    for (const auto& [key, expected] : steps) {
        Key(key);
        EXPECT_EQ(FocusedName(), expected) << SDL_GetKeyName(key);
    }
    EXPECT_TRUE(clicks.empty()) << "moving taps nothing";
}

TEST_F(KeyboardFocusTest, TabWalksEveryReachableButtonInReadingOrderAndShiftTabWalksBack) {
    Key(SDLK_TAB);
    std::vector<std::string> seen = {FocusedName()};
    // Four more presses give five names for four reachable buttons, so the last one shows the walk
    // going round. In reading order Back comes first, at the top; the walk enters at Start and
    // meets Back after wrapping past Info.
    for (int i = 0; i < 4; ++i) {
        Key(SDLK_TAB);
        seen.push_back(FocusedName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Start", "Settings", "Info", "Back", "Start"}))
        << "top to bottom, then left to right; the button under the window is never visited";
    // Shift stays down across the frames of both Tab presses below, since the walk's direction
    // depends on it being held.
    Hold(SDLK_LSHIFT, true);
    Key(SDLK_TAB);
    EXPECT_EQ(FocusedName(), "Back") << "Shift+Tab goes back, round the end";
    Key(SDLK_TAB);
    EXPECT_EQ(FocusedName(), "Info");
    Hold(SDLK_LSHIFT, false);
    Key(SDLK_TAB);
    EXPECT_EQ(FocusedName(), "Back");
}

TEST_F(KeyboardFocusTest, ReturnTapsTheFocusedButtonAndEscapeTheBackButton) {
    // The first Down shows the ring on Start and the second moves it to Settings.
    Key(SDLK_DOWN);
    Key(SDLK_DOWN);
    Key(SDLK_RETURN);
    RunFrames(1);  // the tap reaches the buttons in the frame after the key
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"Settings", 1}}));
    EXPECT_EQ(FocusedName(), "Settings") << "the focus stays where the player left it";
    // Back is found by its role, so it is tapped although the focus is on Settings.
    Key(SDLK_ESCAPE);
    RunFrames(1);
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"Settings", 1}, {"Back", 1}}));
}

TEST_F(KeyboardFocusTest, TheRingEasesToItsTargetAndGoesBackToTheMainButtonWhenItsTargetGoes) {
    Key(SDLK_DOWN);
    // RingRect is the outer edge of the ring, so the button's rectangle grows by the gap and the
    // line's width on all four sides; the size therefore grows by twice that.
    auto grown = [](Rect r) {
        const float by = KeyboardFocus::ringGap + KeyboardFocus::ringWidth;
        return Rect{r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
    };
    const Rect start = grown(KeyboardFocus::ScreenRectOf(*objects["Start"]));
    const Rect settings = grown(KeyboardFocus::ScreenRectOf(*objects["Settings"]));
    EXPECT_NEAR(focus->RingRect().y, start.y, 0.01f) << "the first ring appears in place";
    EXPECT_NEAR(focus->RingRect().width, start.width, 0.01f);

    // Built by hand instead of with Key, which runs two frames: the ring has to be seen after just
    // one.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(desktop->window());
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_DOWN;
    Push(e);
    RunFrames(1);  // one 20 ms frame of the 100 ms ease
    // Y grows upwards, so moving down to Settings makes it smaller. The ring has to be strictly
    // between the two places, neither still at rest nor already there.
    EXPECT_LT(focus->RingRect().y, start.y - 1);
    EXPECT_GT(focus->RingRect().y, settings.y + 1);
    // Six frames of 20 ms in all make 120 ms, just past the end of the ease.
    RunFrames(5);
    EXPECT_NEAR(focus->RingRect().y, settings.y, 0.01f) << "there after 0.1 s";

    // Settings is still the focused object here. The next frame must notice that it can no longer
    // be tapped and fall back to the main button.
    objects["Settings"]->SetActive(false);  // the screen changed under the focus
    RunFrames(1);
    EXPECT_EQ(FocusedName(), "Start");
}

TEST_F(KeyboardFocusTest, LeftAndRightOnASliderChangeItsValueAndUpAndDownLeaveIt) {
    // Placed below Info in the same column, so Down reaches it from there. The focus takes sliders
    // as stops as well as buttons.
    GameObject* object = Box("Volume", {0, -400}, {400, 60}, Color(1, 1, 1, 0.2f))->gameObject();
    auto* slider = object->AddComponent<Slider>();
    slider->SetValueWithoutNotify(0.5f);
    Key(SDLK_DOWN);  // the ring starts on Start
    // From Start the three presses go to Settings, Info and then Volume.
    for (int i = 0; i < 3; ++i) Key(SDLK_DOWN);
    ASSERT_EQ(FocusedName(), "Volume");
    Key(SDLK_RIGHT);
    // One press is a step of 0.1: 0.5 goes to 0.6 here, and the two presses to the left bring it
    // to 0.4.
    EXPECT_NEAR(slider->value(), 0.6f, 1e-5f);
    Key(SDLK_LEFT);
    Key(SDLK_LEFT);
    EXPECT_NEAR(slider->value(), 0.4f, 1e-5f);
    EXPECT_EQ(FocusedName(), "Volume") << "left and right stay on the slider";
    Key(SDLK_UP);
    EXPECT_EQ(FocusedName(), "Info");
}

TEST_F(KeyboardFocusTest, ThePointerInUseHidesTheRing) {
    Key(SDLK_DOWN);
    ASSERT_TRUE(focus->RingShown());
    // A plain move with no button pressed is enough to hide the ring.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(desktop->window());
    motion.motion.x = 10;
    motion.motion.y = 10;
    Push(motion);
    RunFrames(1);
    EXPECT_FALSE(focus->RingShown());
    // Had the ring still counted as shown, this Down would have moved on to Settings.
    Key(SDLK_DOWN);
    EXPECT_EQ(FocusedName(), "Start") << "the next key starts again on the main button";
}

// One window pixel per canvas pixel, to see the ring's few pixels as drawn.
class KeyboardFocusDrawn : public KeyboardFocusTest {
protected:
    // Set in the constructor because SetUp opens the window with these sizes.
    KeyboardFocusDrawn() {
        windowWidth = 1920;
        windowHeight = 1080;
    }
};

TEST_F(KeyboardFocusDrawn, TheRingIsDrawnInYellowWithSpaceBetweenItAndTheButton) {
    std::vector<Uint8> pixels;
    // The pixels are read before the frame is presented, as SDL does not keep the back buffer's
    // contents afterwards. Each frame overwrites the buffer, so it ends up with the last frame
    // that Key runs. Filling it with zeros first means a failed read shows as black and not as an
    // old picture.
    desktop->SetBeforePresent([&pixels](SDL_Renderer* renderer) {
        pixels.assign(1920 * 1080 * 4, 0);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), 1920 * 4);
    });
    Key(SDLK_DOWN);
    ASSERT_EQ(FocusedName(), "Start");
    const Rect button = KeyboardFocus::ScreenRectOf(*objects["Start"]);
    // Start's centre is at 540 + 200 = 740 from the bottom, which is row 340 from the top. At half
    // height the rounded corners play no part in what is sampled.
    const int y = 1080 - static_cast<int>(button.Center().y);  // window rows run down
    auto at = [&](float x) {
        // Four bytes a pixel in the order red, green, blue, alpha, which SDL's RGBA32 format keeps
        // on any byte order. Alpha is left out of the comparison.
        const std::size_t i =
            (static_cast<std::size_t>(y) * 1920 + static_cast<std::size_t>(x)) * 4;
        return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    // The button's left edge is at 960 - 200 = 760, so the ring covers 750 to 754 and this samples
    // x = 752, in its middle.
    EXPECT_EQ(at(button.x - 8), (std::vector<int>{0xFF, 0xEB, 0x04})) << "the ring, 6 to 10 px out";
    EXPECT_EQ(at(button.x - 3), (std::vector<int>{0, 0, 0})) << "the space between";
    EXPECT_EQ(at(button.x - 13), (std::vector<int>{0, 0, 0})) << "outside the ring";
}

TEST_F(KeyboardFocusTest, AControllersDpadAndStickMoveTheFocusAndItsButtonsTapAndGoBack) {
    ControllerButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(FocusedName(), "Start");
    ControllerButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(FocusedName(), "Settings");
    Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);  // pushed down and held
    // Another value in the same direction is what a held stick sends as it trembles. It must not
    // count as a second push, or the focus would run on.
    Stick(SDL_CONTROLLER_AXIS_LEFTY, 31000);
    EXPECT_EQ(FocusedName(), "Info") << "a held stick moves once";
    // A value near the centre counts as rest and readies the stick for its next push; it need not
    // be exactly zero.
    Stick(SDL_CONTROLLER_AXIS_LEFTY, 2000);  // let go: it rests
    Stick(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    EXPECT_EQ(FocusedName(), "Settings");
    // Centred before the buttons are tried, so that no held direction is left over.
    Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
    ControllerButton(SDL_CONTROLLER_BUTTON_A);
    RunFrames(1);
    ControllerButton(SDL_CONTROLLER_BUTTON_B);
    RunFrames(1);
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"Settings", 1}, {"Back", 1}}));
}

TEST_F(KeyboardFocusTest, APluggedInControllerIsOpenedAndClosedWhenItGoes) {
    // The off-screen window never has the keyboard focus, and SDL drops a controller's events
    // for a window without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // The counts cover SDL's whole controller enums, so a controller button's number can be used
    // directly as the joystick's button index below.
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int device = SDL_JoystickAttachVirtualEx(&pad);
    if (device < 0) GTEST_SKIP() << "no virtual controller here: " << SDL_GetError();
    // The runner has to receive SDL's device event before it can open the controller.
    RunFrames(2);
    EXPECT_EQ(desktop->ControllerCount(), 1) << "opened as it was plugged in";

    // Its own button, through SDL's joystick and controller layers.
    SDL_Joystick* stick = nullptr;
    // SDL_JoystickFromInstanceID finds only joysticks that are already open, so a result here also
    // depends on the runner having opened this one. The pointer is borrowed and not closed by the
    // test.
    for (int i = 0; i < SDL_NumJoysticks() && stick == nullptr; ++i) {
        if (SDL_JoystickIsVirtual(i))
            stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    }
    ASSERT_NE(stick, nullptr);
    // This only stores the state. SDL turns it into an event when it next updates its joysticks,
    // which happens in the frames that follow.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    RunFrames(2);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    RunFrames(2);
    EXPECT_EQ(FocusedName(), "Start")
        << "the controller's A reached the focus: the ring shows on the main button";

    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    RunFrames(2);
    EXPECT_EQ(desktop->ControllerCount(), 0) << "closed as it went";
}

// A finger on a touch screen is the primary pointer button, as the mouse's left button is.
TEST_F(KeyboardFocusTest, AFingerTapsLikeTheMouseAndASecondFingerIsNoSecondPointer) {
    const Rect settings = KeyboardFocus::ScreenRectOf(*objects["Settings"]);
    // Queues the event without running a frame, so a test can put several finger events into one.
    // Positions are fractions of the window from 0 to 1, with y running down.
    auto finger = [this](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = SDL_GetWindowID(desktop->window());
        Push(e);
    };
    // The window shows the whole canvas: the fractions of the window are those of the canvas.
    const float x = settings.Center().x / 1920, y = 1 - settings.Center().y / 1080;
    // Settings sits at the canvas centre, (960, 540), which gives the fractions (0.5, 0.5).
    finger(SDL_FINGERDOWN, 7, x, y);
    RunFrames(1);
    // True just in the frame of the press, so it is checked before another frame runs.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::MousePosition().x, settings.Center().x, 1);
    EXPECT_NEAR(Input::MousePosition().y, settings.Center().y, 1);
    // Taken for the pointer, this finger would move it to about (96, 1026), and its lifting would
    // release the button. Both must be ignored because its id is not that of the finger that
    // landed first.
    finger(SDL_FINGERDOWN, 8, 0.05f, 0.05f);  // a second finger lands elsewhere
    finger(SDL_FINGERUP, 8, 0.05f, 0.05f);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the first finger still holds";
    EXPECT_NEAR(Input::MousePosition().x, settings.Center().x, 1);
    finger(SDL_FINGERUP, 7, x, y);
    RunFrames(2);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"Settings", 1}}));
}

struct ControllerCase {
    // Also used as the test's name suffix, so it must be unique among the cases and hold only
    // letters and digits.
    const char* name;
    int button;  // SDL_GameControllerButton, or -1 for an axis case
    int axis;
    int value;
    // Empty when the input stands for no key.
    std::optional<KeyCode> key;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const ControllerCase& c, std::ostream* os) {
    *os << c.name;
}

// Based on no engine fixture: the mapping functions need neither window nor scene, so these cases
// run even where the tests above are skipped.
class ControllerKeys : public ::testing::TestWithParam<ControllerCase> {};

TEST_P(ControllerKeys, StandForTheKeysThePlayerWouldPress) {
    const ControllerCase& c = GetParam();
    // A button of 0 or more picks the button mapping and leaves axis and value unused; -1 picks
    // the axis mapping.
    const std::optional<KeyCode> key =
        c.button >= 0 ? KeyFromControllerButton(c.button) : KeyFromControllerAxis(c.axis, c.value);
    EXPECT_EQ(key, c.key);
}

// The stick cases pin the dead zone from both sides: 9000 gives no key, while 20000 away from the
// centre does. The right stick gives none even at full tilt.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerKeys,
    ::testing::Values(
        ControllerCase{"DpadUp", SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 0, KeyCode::UpArrow},
        ControllerCase{"DpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 0, KeyCode::LeftArrow},
        ControllerCase{"ATaps", SDL_CONTROLLER_BUTTON_A, 0, 0, KeyCode::Return},
        ControllerCase{"BGoesBack", SDL_CONTROLLER_BUTTON_B, 0, 0, KeyCode::Escape},
        ControllerCase{"XIsNothing", SDL_CONTROLLER_BUTTON_X, 0, 0, std::nullopt},
        ControllerCase{"StickUpIsUp", -1, SDL_CONTROLLER_AXIS_LEFTY, -20000, KeyCode::UpArrow},
        ControllerCase{"StickRight", -1, SDL_CONTROLLER_AXIS_LEFTX, 32767, KeyCode::RightArrow},
        ControllerCase{"ADriftingStickIsNothing", -1, SDL_CONTROLLER_AXIS_LEFTX, 9000,
                       std::nullopt},
        ControllerCase{"TheRightStickIsNothing", -1, SDL_CONTROLLER_AXIS_RIGHTX, 32767,
                       std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
