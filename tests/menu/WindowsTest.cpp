// The main menu's three windows: the fly-in with its intermediate scale, the pause, the pop to
// full size, the way back, one animation at a time, and the info window hiding the menu.

#include <gtest/gtest.h>

#include <cmath>

#include "menu/ActionWindowsManager.h"
#include "tests/menu/MenuControllerFixture.h"

namespace velmora::menu_test {
namespace {

// 64 frames per second keeps every step a binary fraction: 2000 / 64 = 31.25 units a frame.
constexpr double fps = 64;
constexpr float moveStep = 2000.0f / 64;
constexpr float scaleStep = 5.6f / 64;

class WindowsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        runner.SetFramesPerSecond(fps);
        GameObject* host = GameObject::Create("MenuManager");
        menu = host->AddComponent<UIMenuManager>();
        menu->SetEnabled(false);  // only its fields are used here
        for (int i = 0; i < 3; ++i) {
            GameObject* window = UiObject("Window", nullptr);
            window->transform().localScale = Vector3();
            RectTransform::Of(window)->SetAnchoredPosition(closed);
            windows[i] = window;
        }
        menu->settingsWindow = windows[0];
        menu->statisticWindow = windows[1];
        menu->infoWindow = windows[2];
        menu->settingsOpenCoord = menu->statisticOpenCoord = menu->infoOpenCoord = open;
        menu->settingsCloseCoord = menu->statisticCloseCoord = menu->infoCloseCoord = closed;
        menu->settingsFirstScale = menu->statisticFirstScale = menu->infoFirstScale = firstScale;
        for (GameObject** control : {&feather, &startGame, &studio, &buttons}) {
            *control = GameObject::Create("Control");
        }
        menu->featherObject = feather;
        menu->startGame = startGame;
        menu->studioObject = studio;
        menu->menuButtons = buttons;

        manager = host->AddComponent<ActionWindowsManager>();
        manager->Setup(menu);
        runner.RunFrame();  // the steps taken in a call use the last frame's time
    }

    RectTransform& Rect(int i) const { return *RectTransform::Of(windows[i]); }
    Vector3 Scale(int i) const { return windows[i]->transform().localScale; }
    bool ControlsShown() const {
        return feather->activeSelf() && startGame->activeSelf() && studio->activeSelf() &&
               buttons->activeSelf();
    }
    bool ControlsHidden() const {
        return !feather->activeSelf() && !startGame->activeSelf() && !studio->activeSelf() &&
               !buttons->activeSelf();
    }
    // Runs frames until the animation has ended; returns how many ran.
    int RunAnimation() {
        int frames = 0;
        while (manager->isAnimatingWindow && frames < 600) {
            runner.RunFrame();
            ++frames;
        }
        EXPECT_FALSE(manager->isAnimatingWindow);
        return frames;
    }

    const Vector2 closed{0, -500};
    const Vector2 open{0, 0};
    const Vector3 firstScale{0.5f, 0.5f, 1};
    UIMenuManager* menu = nullptr;
    ActionWindowsManager* manager = nullptr;
    GameObject* windows[3] = {};
    GameObject *feather = nullptr, *startGame = nullptr, *studio = nullptr, *buttons = nullptr;
};

TEST_F(WindowsTest, OpeningFliesAt2000AndGrowsAt5point6AlongTheLine) {
    EXPECT_EQ(manager->movingSpeed * manager->movingRatio, 5.6f);
    manager->Action(0);
    EXPECT_TRUE(manager->isAnimatingWindow);
    EXPECT_TRUE(manager->isWindowsShown()[0]);
    runner.RunFrames(7);  // eight steps with the one in the call

    EXPECT_EQ(Rect(0).anchoredPosition().y, closed.y + 8 * moveStep);
    const float grown = 8 * scaleStep / std::sqrt(1.5f);  // |firstScale| = sqrt(1.5)
    EXPECT_NEAR(Scale(0).x, 0.5f * grown, 1e-5f);
    EXPECT_NEAR(Scale(0).z, grown, 1e-5f);

    // The scale reaches the intermediate size first (14 steps), the move ends at 16.
    runner.RunFrames(8);
    EXPECT_EQ(Rect(0).anchoredPosition(), open);
    EXPECT_EQ(Scale(0), firstScale);

    // The pause of 0.1 s: nothing grows for six frames.
    runner.RunFrames(6);
    EXPECT_EQ(Scale(0), firstScale);

    const int rest = RunAnimation();
    EXPECT_EQ(Scale(0), Vector3::One());
    // sqrt(0.5) / (5.6 / 64) = 8.08: nine steps, the pause's end and the group's end around it.
    EXPECT_GE(rest, 9);
    EXPECT_LE(rest, 13);
    EXPECT_TRUE(ControlsShown()) << "only the info window hides the menu";
}

TEST_F(WindowsTest, ClosingPlaysThePathBackwards) {
    manager->Action(1);
    RunAnimation();
    manager->Action(1);
    EXPECT_FALSE(manager->isWindowsShown()[1]);
    runner.RunFrames(3);  // four steps towards the intermediate scale, in place
    EXPECT_EQ(Rect(1).anchoredPosition(), open);
    EXPECT_NEAR((Vector3::One() - Scale(1)).Magnitude(), 4 * scaleStep, 1e-5f);

    RunAnimation();
    EXPECT_EQ(Rect(1).anchoredPosition(), closed);
    EXPECT_EQ(Scale(1), Vector3());
}

TEST_F(WindowsTest, ASecondTapWithinOneAnimationIsIgnored) {
    manager->Action(0);
    runner.RunFrames(5);
    manager->Action(0);
    manager->Action(1);
    EXPECT_TRUE(manager->isWindowsShown()[0]);
    EXPECT_FALSE(manager->isWindowsShown()[1]);
    RunAnimation();
    EXPECT_EQ(Scale(0), Vector3::One()) << "the window ends open";
    EXPECT_EQ(Scale(1), Vector3());
    EXPECT_EQ(Rect(1).anchoredPosition(), closed);
}

TEST_F(WindowsTest, TheInfoWindowHidesTheMenuAtTheEndOfOpeningAndShowsItAtOnceOnClosing) {
    manager->Action(2);
    while (manager->isAnimatingWindow) {
        ASSERT_TRUE(ControlsShown()) << "not hidden before the opening ends";
        runner.RunFrame();
    }
    EXPECT_TRUE(ControlsHidden());

    manager->Action(2);
    EXPECT_TRUE(ControlsShown()) << "shown at the very start of the closing";
    RunAnimation();
    EXPECT_TRUE(ControlsShown());
}

TEST_F(WindowsTest, SeveralWindowsMayBeOpenTogether) {
    manager->Action(0);
    RunAnimation();
    manager->Action(1);
    RunAnimation();
    EXPECT_EQ(Scale(0), Vector3::One());
    EXPECT_EQ(Scale(1), Vector3::One());
}

TEST_F(WindowsTest, RequestsBeforeSetUpOrOutOfRangeChangeNothing) {
    ActionWindowsManager* fresh = menu->gameObject()->AddComponent<ActionWindowsManager>();
    fresh->Action(0);
    EXPECT_FALSE(fresh->isWindowsShown()[0]);
    EXPECT_FALSE(fresh->isAnimatingWindow);

    manager->Action(3);
    manager->Action(-1);
    EXPECT_FALSE(manager->isAnimatingWindow);
    EXPECT_TRUE(log.ContainsError("Menu window number is out of range"));
}

TEST_F(WindowsTest, TheMenuControllerForwardsItsWindowButtons) {
    menu->actionWindowsManager = manager;
    menu->ActionWithWindow(2);
    EXPECT_TRUE(manager->isWindowsShown()[2]);
    EXPECT_TRUE(manager->isAnimatingWindow);
}

}  // namespace
}  // namespace velmora::menu_test
