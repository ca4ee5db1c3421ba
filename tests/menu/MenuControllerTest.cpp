// The menu controller: its first-frame set-up, the reveal over the background video, the two
// panel switches and their guard, the back button's listener, the other cards' shrinking and
// the start of a game.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "menu/AboutGirlManager.h"
#include "menu/ActionWindowsManager.h"
#include "menu/LevelsWindowManager.h"
#include "menu/SnapScrolling.h"
#include "menu/UserGuide.h"
#include "platform/core/Engine.h"
#include "platform/services/AnimationState.h"
#include "tests/menu/MenuControllerFixture.h"

namespace velmora::menu_test {
namespace {

using MenuControllerTest = MenuTest;

// Builds a menu scene, steps it frame by frame with the runner and reads the results from the
// scene objects and the controller's fields. Set-up needs one frame after BuildMenuScene;
// ShowMainMenu then fades the main menu in and ends with isStarted true. From there ChangePanel(1)
// grows the selection panel, which ends with isStarted false, and the back button's listener leads
// back. Fades and scaling advance one step per frame, so the timing tests set the frame rate and
// count frames.
TEST_F(MenuControllerTest, FirstFrameSetsTheMenuUpHiddenInOrder) {
    MenuScene s = BuildMenuScene();
    runner.RunFrame();
    UIMenuManager& m = *s.menu;

    EXPECT_EQ(s.version->text, std::string("v. ") + VELMORA_VERSION);
    EXPECT_EQ(m.UImask, Layers::UI);

    // The four sub-controllers, in the order they are made, after the controller itself.
    const auto& components = m.gameObject()->Components();
    ASSERT_EQ(components.size(), 5u);
    EXPECT_NE(dynamic_cast<ActionWindowsManager*>(components[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<AboutGirlManager*>(components[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<LevelsWindowManager*>(components[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<UserGuide*>(components[4].get()), nullptr);
    ASSERT_TRUE(m.actionWindowsManager);
    EXPECT_TRUE(m.actionWindowsManager->isSetuped);
    EXPECT_EQ(m.actionWindowsManager->friendManager.get(), &m);

    EXPECT_EQ(s.overlay->color.a, 1.0f) << "opaque, colour kept";
    EXPECT_EQ(s.overlay->color.r, 0.0f);

    // Depth first, each node before its children; whatever the layer, everything is clear.
    ASSERT_EQ(UIMenuManager::imgList.size(), 3u);
    EXPECT_EQ(UIMenuManager::imgList[0].get(), s.startImage);
    EXPECT_EQ(UIMenuManager::imgList[1].get(), s.buttonsImage);
    EXPECT_EQ(UIMenuManager::imgList[2].get(), s.defaultLayerImage);
    ASSERT_EQ(UIMenuManager::textList.size(), 2u);
    EXPECT_EQ(UIMenuManager::textList[0].get(), s.startText);
    EXPECT_EQ(UIMenuManager::textList[1].get(), s.version);
    for (const auto& image : UIMenuManager::imgList) EXPECT_EQ(image->color.a, 0.0f);
    for (const auto& text : UIMenuManager::textList) EXPECT_EQ(text->color.a, 0.0f);

    EXPECT_EQ(s.backButton->transform().localScale, Vector3(0, 1, 1));
    ASSERT_EQ(m.girlsRects.size(), 3u);
    EXPECT_EQ(m.girlsRects[2].get(), s.girlsList->GetChild(2));
    EXPECT_EQ(m.EDs().size(), 3u);

    EXPECT_TRUE(s.levelsPanel->activeSelf()) << "the level window lives through the first frame";
    runner.RunFrame();
    EXPECT_FALSE(s.levelsPanel->activeSelf());

    EXPECT_EQ(Preferences::GetInt("Music"), 1) << "the saved defaults were created";
    EXPECT_FALSE(m.isStarted);
}

TEST_F(MenuControllerTest, SubControllersShareTheSceneReferencesAndCallBackIntoTheController) {
    MenuScene s = BuildMenuScene();
    UIMenuManager& m = *s.menu;
    // The carousel has to be assigned before the first frame, since set-up is where its
    // alboumSound callout is filled.
    m.snapScroll = UiObject("Album", s.charPanel)->AddComponent<SnapScrolling>();
    runner.RunFrame();

    ASSERT_TRUE(m.aboutGirlManager && m.levelsManager && m.userGuide);
    AboutGirlManager& about = *m.aboutGirlManager;
    LevelsWindowManager& levels = *m.levelsManager;
    EXPECT_EQ(about.Objects().backButton.get(), s.backButton);
    EXPECT_EQ(about.Objects().levelsPanel.get(), s.levelsPanel) << "one set, not a copied part";

    // Every callout is there, and those into the controller reach it.
    for (bool set :
         {bool(about.getEpisodeDatas), bool(about.hideAnotherGirls), bool(about.showAnotherGirls),
          bool(about.changePanel), bool(about.aboutSound), bool(about.aboutReverseSound),
          bool(about.photoClick1Sound), bool(about.photoCloseSound), bool(about.photoBuySound),
          bool(levels.getEpisodeDatas), bool(levels.changePanel), bool(levels.showAnotherGirls),
          bool(levels.aboutSound), bool(levels.aboutReverseSound),
          bool(m.userGuide->lightsOffAndPlay), bool(m.snapScroll->alboumSound)}) {
        EXPECT_TRUE(set);
    }
    // A callout being set does not prove it is bound to this controller, so some are called and
    // their results compared with the controller's own cards.
    EXPECT_EQ(about.getEpisodeDatas().size(), m.EDs().size());
    EXPECT_EQ(levels.getEpisodeDatas().size(), m.EDs().size());
    // Set by hand instead of waiting for the fade: changePanel(1) is refused while isStarted is
    // false.
    m.isStarted = true;
    levels.changePanel(1);
    EXPECT_TRUE(s.charPanel->activeSelf()) << "the selection panel opens";
    EXPECT_EQ(s.backButton->onClick.ListenerCount(), 1u);
}

TEST_F(MenuControllerTest, ASecondControllerDestroysItsOwnObject) {
    MenuScene s = BuildMenuScene();
    GameObject* second = GameObject::Create("SecondMenu");
    second->AddComponent<UIMenuManager>();
    // Both controllers live through their first frame here; the one built first stays in single
    // and the later one removes its whole game object, not just the component.
    runner.RunFrame();
    EXPECT_EQ(UIMenuManager::single.get(), s.menu);
    EXPECT_EQ(GameObject::Find("SecondMenu"), nullptr);
}

TEST_F(MenuControllerTest, TheRevealWaitsForTheVideoThenClearsOverOnePlayOfFly) {
    MenuScene s = BuildMenuScene();
    runner.RunFrame();
    UIMenuManager::DiscoverMenuPanel();
    runner.RunFrames(60);
    EXPECT_EQ(s.overlay->color.a, 1.0f) << "no background video yet";
    EXPECT_FALSE(s.menu->featherAnimState);

    PlayBackground(s);
    ASSERT_TRUE(runner.RunUntil([&] { return static_cast<bool>(s.menu->featherAnimState); }, 60));
    const AnimationState& fly = *s.menu->featherAnimState;
    EXPECT_EQ(fly.Name(), "Fly");
    // Adding 0.5 before the cast rounds to the nearest frame at 60 frames per second: a clip of
    // 1.51 s would give 90.6 + 0.5 = 91.1, so 91 frames.
    const int expectedFrames = static_cast<int>(fly.Duration() * 60.0f + 0.5f);

    int frames = 0;
    // The overlay switching itself off marks the end of the reveal; the cap of 400 keeps a reveal
    // that never ends from hanging the test.
    while (s.overlay->gameObject()->activeSelf() && frames < 400) {
        runner.RunFrame();
        ++frames;
    }
    EXPECT_EQ(s.overlay->color.a, 0.0f);
    EXPECT_NEAR(frames, expectedFrames, 2) << "one play of Fly";
    EXPECT_TRUE(s.menu->isStarted) << "Fly's SE faded the main menu in";
    EXPECT_EQ(s.startImage->color.a, 1.0f);
}

TEST_F(MenuControllerTest, FrameEventsOnlySEAndHEMoveTheMainMenu) {
    MenuScene s = BuildMenuScene();
    runner.RunFrame();
    s.menu->ShowMenuElements(AnimationEventType::FrameEvent, Event("ShowEnd"));
    runner.RunFrames(20);
    EXPECT_EQ(s.startImage->color.a, 0.0f);
    EXPECT_FALSE(s.menu->isStarted);

    ShowMainMenu(s);
    EXPECT_EQ(s.startImage->color.a, 1.0f);
    EXPECT_EQ(s.startText->color.a, 1.0f);
    EXPECT_EQ(s.buttonsImage->color.a, 1.0f);
    EXPECT_EQ(s.defaultLayerImage->color.a, 0.0f) << "only the UI layer fades";

    // HE fades the main menu out and switches its panel off afterwards, so waiting for the panel
    // guarantees the fade is finished when the alpha is read.
    s.menu->ShowMenuElements(AnimationEventType::FrameEvent, Event("HE"));
    ASSERT_TRUE(runner.RunUntil([&] { return !s.menuPanel->activeSelf(); }, 30));
    EXPECT_EQ(s.startImage->color.a, 0.0f);
}

TEST_F(MenuControllerTest, TheMainMenuFadeTakesATenthOfASecond) {
    MenuScene s = BuildMenuScene();
    runner.SetFramesPerSecond(100);
    runner.RunFrame();
    s.menu->ShowMenuElements(AnimationEventType::FrameEvent, Event("SE"));
    runner.RunFrames(8);
    // At 100 frames per second a tenth of a second is ten steps of 0.1. Between 0.85 and 1 only
    // 0.9 fits, which is nine steps: one taken in the call and eight in the frames.
    EXPECT_GT(s.startImage->color.a, 0.85f);
    EXPECT_LT(s.startImage->color.a, 1.0f);
    runner.RunFrames(4);
    EXPECT_TRUE(s.menu->isStarted);
}

// Each switch acts only from its own state; anything else leaves the menu as it is.
struct GuardCase {
    // Becomes the test's name, so it has to be unique and free of spaces and punctuation.
    const char* what;
    bool mainMenuShown;
    // Passed to ChangePanel as it is: 1 opens the selection, 0 goes back to the main menu, and 7
    // and -1 name no panel.
    int panel;
};

class MenuControllerGuardTest : public MenuTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(MenuControllerGuardTest, ChangePanelIsGuardedByIsStarted) {
    const GuardCase& c = GetParam();
    MenuScene s = BuildMenuScene();
    runner.RunFrame();
    if (c.mainMenuShown) ShowMainMenu(s);
    const bool before = s.menu->isStarted;
    s.menu->ChangePanel(c.panel);
    runner.RunFrames(30);
    EXPECT_EQ(s.menu->isStarted, before);
    EXPECT_FALSE(s.charPanel->activeSelf());
    EXPECT_EQ(s.backButton->onClick.ListenerCount(), 0u);
    EXPECT_TRUE(s.feather->activeSelf());
    EXPECT_FALSE(s.menu->featherAnimState) << "no feather animation started";
}

// The first two cases pair each real panel with the state that forbids it: 1 needs isStarted true
// and 0 needs it false. The last two use unknown numbers, one in each state.
INSTANTIATE_TEST_SUITE_P(Cases, MenuControllerGuardTest,
                         ::testing::Values(GuardCase{"ToSelectionWhileTheMenuFadesIn", false, 1},
                                           GuardCase{"BackWhileOnTheMainMenu", true, 0},
                                           GuardCase{"AnUnknownPanel", true, 7},
                                           GuardCase{"ANegativePanel", false, -1}),
                         [](const ::testing::TestParamInfo<GuardCase>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(MenuControllerTest, SelectionAndBackCarryExactlyTheListenerOfTheState) {
    MenuScene s = BuildMenuScene();
    runner.RunFrame();
    ShowMainMenu(s);
    EXPECT_EQ(s.backButton->onClick.ListenerCount(), 0u) << "main menu";

    s.menu->ChangePanel(1);
    EXPECT_EQ(s.feather->GetChild(1)->transform().position().z, 0.0f);
    EXPECT_TRUE(s.charPanel->activeSelf());
    s.menu->ChangePanel(1);  // a second tap while the panel grows
    // The repeated call must not add a second listener, or one click on the back button would run
    // the way back twice.
    EXPECT_EQ(s.backButton->onClick.ListenerCount(), 1u);

    runner.RunFrames(3);
    s.menu->ChangePanel(0);  // back while still growing: ignored
    EXPECT_TRUE(s.charPanel->activeSelf());
    // isStarted stays true until the panel is fully grown, which is why the call above was
    // ignored; its fall to false is what lets the back button work.
    ASSERT_TRUE(runner.RunUntil([&] { return !s.menu->isStarted; }, 60));
    EXPECT_EQ(s.girlsList->transform().localScale, Vector3(1, 1, 1));
    EXPECT_EQ(s.backButton->transform().localScale, Vector3(1, 1, 1));
    EXPECT_EQ(s.iconMini->color.a, 1.0f);
    EXPECT_EQ(s.charTitle->color.a, 1.0f);
    EXPECT_FALSE(s.feather->activeSelf());
    EXPECT_FALSE(s.menuPanel->activeSelf());
    EXPECT_EQ(s.backButton->onClick.ListenerCount(), 1u) << "episode selection";

    ASSERT_TRUE(s.backButton->Click());
    // The listener is gone before a frame has run, so a second click cannot start the return
    // again.
    EXPECT_EQ(s.backButton->onClick.ListenerCount(), 0u);
    EXPECT_TRUE(s.feather->activeSelf());
    ASSERT_TRUE(s.menu->featherAnimState);
    EXPECT_EQ(s.menu->featherAnimState->Name(), "Show");
    ASSERT_TRUE(runner.RunUntil([&] { return !s.charPanel->activeSelf(); }, 60));
    EXPECT_EQ(s.girlsList->transform().localScale, Vector3(0, 0, 1));
    EXPECT_EQ(s.backButton->transform().localScale, Vector3(0, 1, 1));
    // "Show" brings the main menu back through its "SE".
    ASSERT_TRUE(runner.RunUntil([&] { return s.menu->isStarted; }, 120));
    EXPECT_TRUE(s.menuPanel->activeSelf());
    EXPECT_EQ(s.startImage->color.a, 1.0f);
}

TEST_F(MenuControllerTest, TheSelectionPanelScalesAtFivePerSecond) {
    MenuScene s = BuildMenuScene();
    // At 50 frames per second a frame lasts 0.02 s, so a speed of 5 per second makes steps of 0.1.
    runner.SetFramesPerSecond(50);
    runner.RunFrame();
    ShowMainMenu(s);
    s.menu->ChangePanel(1);  // first step at once, with the last frame's 0.02 s
    runner.RunFrames(1);
    // Two steps of 0.1 along the diagonal of the cards, along x alone for the back button.
    const float diagonal = 0.2f / std::sqrt(2.0f);
    // The step is a distance, not an amount per axis. Going from (0, 0, 1) to (1, 1, 1), a
    // distance of 0.2 splits into 0.2 / 1.4142 = 0.1414 on x and on y.
    EXPECT_NEAR(s.girlsList->transform().localScale.x, diagonal, 1e-5f);
    EXPECT_NEAR(s.girlsList->transform().localScale.y, diagonal, 1e-5f);
    EXPECT_NEAR(s.backButton->transform().localScale.x, 0.2f, 1e-5f);
    // Two steps of 10 * 0.02 = 0.2 make 0.4.
    EXPECT_FLOAT_EQ(s.iconMini->color.a, 0.4f) << "alpha at 10 per second";
}

// The reference card is the one after the chosen card; every axis steps by 0.1, so the cards
// are gone after 10 frames at any frame rate.
TEST_F(MenuControllerTest, OtherCardsMoveByATenthPerFrameWhateverTheFrameRate) {
    MenuScene s = BuildMenuScene();
    runner.RunFrame();
    for (double fps : {30.0, 144.0}) {
        SCOPED_TRACE(fps);
        runner.SetFramesPerSecond(fps);
        runner.RunFrame();
        // Each rate starts from full-sized cards, because the hiding takes ten steps only from a
        // scale of 1.
        for (const auto& card : s.menu->girlsRects) card->transform().localScale = Vector3::One();

        // Card 2 is the last of three, so the card after it is card 0, the one the loop below
        // watches.
        s.menu->StartCoroutine(s.menu->HideAnotherGirls(2));
        int frames = 1;  // the first step ran in the call
        while (s.girlsList->GetChild(0)->transform().localScale.x > 0 && frames < 100) {
            runner.RunFrame();
            ++frames;
        }
        // From 1 to 0 in steps of 0.1 takes ten: one in the call, counted by frames starting at 1,
        // and nine in the loop.
        EXPECT_EQ(frames, 10);
        EXPECT_EQ(s.girlsList->GetChild(1)->transform().localScale, Vector3());
        EXPECT_EQ(s.girlsList->GetChild(2)->transform().localScale, Vector3::One())
            << "the chosen card stays";

        s.menu->StartCoroutine(s.menu->ShowAnotherGirls(2));
        runner.RunFrames(20);
        EXPECT_EQ(s.girlsList->GetChild(0)->transform().localScale, Vector3::One());
        EXPECT_EQ(s.girlsList->GetChild(1)->transform().localScale, Vector3::One());
    }
}

TEST_F(MenuControllerTest, LightsOffBlocksTapsAndLoadsTheGameTheFrameAfterBlack) {
    engine.RegisterScene(1, [] { GameObject::Create("GameRoot"); });
    MenuScene s = BuildMenuScene();
    runner.SetFramesPerSecond(50);
    runner.RunFrame();
    // The first frame leaves the overlay opaque and active, so the state after a finished reveal
    // is put in place by hand.
    s.overlay->color = s.overlay->color.WithAlpha(0);
    s.overlay->gameObject()->SetActive(false);

    s.menu->LightsOffAndPlay();
    EXPECT_TRUE(s.overlay->gameObject()->activeSelf());
    EXPECT_TRUE(s.overlay->raycastTarget) << "taps are caught from the first step";
    // One step already ran in the call: full alpha in 0.2 s is 5 per second, times 0.02 s is 0.1.
    EXPECT_NEAR(s.overlay->color.a, 0.1f, 1e-6f);

    // 0.2 s of frame time at 50 fps: nine more steps of 0.1.
    runner.RunFrames(9);
    EXPECT_EQ(s.overlay->color.a, 1.0f);
    // BuildMenuScene makes its objects without loading a scene, hence the index of -1. The load
    // comes one frame after full black.
    EXPECT_EQ(engine.ActiveSceneIndex(), -1) << "still the menu";
    runner.RunFrame();
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
}

TEST_F(MenuControllerTest, ReturningToTheMenuResetsTimeScaleOverlayAndFeather) {
    engine.RegisterScene(0, [] { BuildMenuScene(); });
    Time::SetTimeScale(0);  // the game was left while paused
    engine.LoadScene(0);
    // Read after the load, since the controller to check is the one the new scene made. No frame
    // is run, so all of this must hold as soon as LoadScene returns.
    UIMenuManager* menu = UIMenuManager::single.get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(menu->blackOverlapImage->gameObject()->activeSelf());
    EXPECT_TRUE(menu->featherObject->activeSelf());
    ASSERT_TRUE(menu->featherArmature->CurrentState());
    EXPECT_EQ(menu->featherArmature->CurrentState()->Name(), "Fly");
    // Fly already plays on the armature, yet the field stays empty; in the reveal test it is
    // filled only once the video plays.
    EXPECT_FALSE(menu->featherAnimState) << "the state is not kept";
}

TEST_F(MenuControllerTest, LevelRequestsAreRecordedAndReachTheMenu) {
    // The count is static and carries over from test to test in one run, so only the increase is
    // checked.
    const int before = UIMenuManager::LevelPanelRequestCount();
    UIMenuManager::ActionWithLevelPanel(true, 1);  // no menu: recorded only
    EXPECT_EQ(UIMenuManager::LevelPanelRequestCount(), before + 1);

    MenuScene s = BuildMenuScene();
    runner.RunFrame();
    // Full size first, or the scale of zero expected for card 1 would prove nothing.
    for (const auto& card : s.menu->girlsRects) card->transform().localScale = Vector3::One();
    UIMenuManager::ActionWithLevelPanel(true, 0);
    EXPECT_EQ(UIMenuManager::LastLevelPanelRequest().ID, 0);
    runner.RunFrames(20);
    EXPECT_EQ(s.girlsList->GetChild(1)->transform().localScale, Vector3());
    EXPECT_EQ(s.girlsList->GetChild(0)->transform().localScale, Vector3::One());
}

TEST_F(MenuControllerTest, LevelNotesFollowTheStaticSwitches) {
    MenuScene s = BuildMenuScene();
    GameObject* startButton = GameObject::Create("StartButton");
    GameObject* notReached = GameObject::Create("NotReached");
    GameObject* locked = GameObject::Create("Locked");
    s.menu->startButton = startButton;
    s.menu->notReachLevelObj = notReached;
    s.menu->lockLevelObj = locked;
    UIMenuManager::ShowStartButton(false);
    // The argument is the note's visibility, not a statement about the level: false hides
    // NotReached.
    UIMenuManager::LevelReachedState(false);
    UIMenuManager::LevelLockState(true);
    EXPECT_FALSE(startButton->activeSelf());
    EXPECT_FALSE(notReached->activeSelf());
    EXPECT_TRUE(locked->activeSelf());
    UIMenuManager::ShowStartButton(true);
    EXPECT_TRUE(startButton->activeSelf());
}

}  // namespace
}  // namespace velmora::menu_test
