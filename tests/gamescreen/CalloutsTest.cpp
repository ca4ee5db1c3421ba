// How the rules and the game screen reach the components above them: the video sequencer, the
// fades, the scene switcher and the advertising answer through the callouts the scene flow
// installs, and with none installed the same calls do nothing and the passages still end.

#include <gtest/gtest.h>

#include <memory>

#include "GameScreenFixture.h"
#include "platform/headless/StandInAdService.h"
#include "shell/AdManager.h"
#include "shell/SceneManager.h"
#include "shell/SceneRegistry.h"

namespace velmora::testing {
namespace {

// Runs on the game screen's fixture with the callouts in place, so each test calls the rules or
// the screen and looks for the effect on the component at the far end.
class CalloutsTest : public GameScreenTest {
protected:
    // The rules' static flags are cleared before the fixture goes down, so a paused or started
    // game does not reach the next test. The advertising service is removed last and stays
    // installed until then.
    void TearDown() override {
        GameManager::StaticClear();
        GameScreenTest::TearDown();
        AdService::Install(nullptr);
    }

    // A move's video playing on the game player, as after a move's passage.
    void PlayMoveVideo() {
        video->videoClips["101"] = MakeClip("move", 600);
        video->PrepareGameVideo("101");
        video->PlayGameVideo();
        // A failed assertion here returns from this helper only, not from the test that called it.
        ASSERT_GE(FramesUntil([&] { return gamePlayer->isPlaying(); }, 60), 0);
    }

    LogCapture log;
};

// The game is started first because a pause before the start is refused. Skipping moves the player
// to its clip's last position instead of stopping it.
TEST_F(CalloutsTest, TheRulesPauseResumeAndSkipTheSequencersVideo) {
    PlayMoveVideo();
    GameManager::StartGame(false);

    GameManager::PauseGame();
    EXPECT_FALSE(gamePlayer->isPlaying());
    GameManager::ResumeGame();
    EXPECT_TRUE(gamePlayer->isPlaying());

    rules->SkipGameVideo();
    EXPECT_EQ(gamePlayer->frame(), gamePlayer->frameCount());
}

TEST_F(CalloutsTest, TheRulesLeaveTheGameSceneThroughTheSwitcher) {
    SceneManager* scenes = GameObject::Create("SceneManager")->AddComponent<SceneManager>();
    GameManager::Replay(false);
    EXPECT_EQ(scenes->replayCalls, 1);
    rules->BackToMenu();
    EXPECT_EQ(scenes->backToMenuCalls, 1);
}

TEST_F(CalloutsTest, TheScreenAsksTheAdvertisingForTheRewardedVideo) {
    auto service = std::make_unique<StandInAdService>(AdStandInMode::Normal, 1.0f);
    // Kept before the move below, which hands ownership to AdService; the pointer is good only
    // while that service stays installed.
    StandInAdService* standIn = service.get();
    AdService::Install(std::move(service));
    standIn->Initialize("4021771", false);
    GameObject::Create("AdManager")->AddComponent<AdManager>();

    screen->InvokeAds();
    ASSERT_NE(standIn->Showing(), nullptr);
    EXPECT_TRUE(standIn->Showing()->gameObject()->activeSelf());
}

// One frame is enough to show the overlay, and it must be hidden again by the time the passage's
// task ends.
TEST_F(CalloutsTest, TheScreenFadesTheBlackOverlayOfTheScene) {
    TaskHandle back = UIGameManager::InvokeTransitionToLoopVideo(3);
    runner.RunFrame();
    EXPECT_TRUE(black->gameObject()->activeSelf()) << "the passage starts with a fade to black";
    ASSERT_GE(FramesUntil([&] { return !back.IsRunning(); }, 300), 0);
    EXPECT_FALSE(black->gameObject()->activeSelf());
}

// Every callout of both classes, emptied for one test and installed again after it.
class NothingAboveTest : public CalloutsTest {
protected:
    // Emptied after the base set-up, so that nothing there can fill them again before the test.
    void SetUp() override {
        CalloutsTest::SetUp();
        GameManager::pauseAllPlayers = nullptr;
        GameManager::resumeAllPlayers = nullptr;
        GameManager::stopGamePlayer = nullptr;
        GameManager::replayScene = nullptr;
        GameManager::backToMenuScene = nullptr;
        UIGameManager::actionBlackScreen = nullptr;
        UIGameManager::showRewardedAd = nullptr;
    }
    // The callouts are static, so without this the tests that follow would run with empty ones.
    void TearDown() override {
        SceneRegistry::InstallCallouts();
        CalloutsTest::TearDown();
    }
};

// The paused flag and the time scale belong to the rules themselves and still change; the player
// is reached through a callout alone, so it plays on through pause, skip, replay and the call for
// an advertisement.
TEST_F(NothingAboveTest, TheRulesStillPauseAndResumeTheGameAndLeaveTheVideoAlone) {
    PlayMoveVideo();
    GameManager::StartGame(false);
    GameManager::PauseGame();
    EXPECT_TRUE(GameManager::isPaused());
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(gamePlayer->isPlaying());
    GameManager::ResumeGame();
    EXPECT_FALSE(GameManager::isPaused());
    EXPECT_EQ(Time::TimeScale(), 1);

    rules->SkipGameVideo();
    EXPECT_LT(gamePlayer->frame(), gamePlayer->frameCount());
    GameManager::Replay(false);
    rules->BackToMenu();
    screen->InvokeAds();
    runner.RunFrames(3);
    EXPECT_TRUE(gamePlayer->isPlaying());
}

// The passage must not wait for a fade that nobody runs, or its task would never end.
TEST_F(NothingAboveTest, APassageGoesOnWithoutItsFades) {
    TaskHandle back = UIGameManager::InvokeTransitionToLoopVideo(3);
    ASSERT_GE(FramesUntil([&] { return !back.IsRunning(); }, 300), 0);
    EXPECT_FALSE(black->gameObject()->activeSelf()) << "no fade has shown the overlay";
    EXPECT_TRUE(screen->scorePanel->activeSelf()) << "the passage ran to its end";
}

}  // namespace
}  // namespace velmora::testing
