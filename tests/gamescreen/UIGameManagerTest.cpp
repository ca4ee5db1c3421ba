/*
 * Checks the game screen's interface through the static calls of UIGameManager and the screen
 * object they act on: sensitivity waves, info texts, exit question, final window, advertisement
 * window, labels and the way into a move's video and back. Each test sets the state that the
 * interface reads, such as the rules' multiplier, a saved preference or a started game, then makes
 * the call and inspects the objects. Pausing depends on GameManager::StartGame having run, so the
 * windows are tried both with and without a game. Fades and video hand-overs need frames to be run
 * before their outcome can be read.
 */
#include "gameplay/UIGameManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GameScreenFixture.h"
#include "content/localization/LocalizationTableLoader.h"
#include "content/localization/LocalizationTexts.h"
#include "gameplay/ItemHandler.h"
#include "shell/SceneManager.h"

namespace velmora::testing {
namespace {

class UIGameManagerTest : public GameScreenTest {
protected:
    void SetUp() override {
        // The base fixture comes first because it builds the screen and the runner used below.
        GameScreenTest::SetUp();
        // Counts the replay requests that the final window's button leads to.
        scenes = GameObject::Create("SceneManager")->AddComponent<SceneManager>();
        runner.RunFrame();  // first frames: the wave starts at its middle band
    }

    // Gives the index of the shown wave, or -1 if all five are hidden. A second visible wave fails
    // the test here, so callers need not check for it.
    int VisibleWave() const {
        int visible = -1;
        for (int i = 0; i < 5; ++i) {
            if (waves[static_cast<std::size_t>(i)]->activeSelf()) {
                EXPECT_EQ(visible, -1) << "two waves shown";
                visible = i;
            }
        }
        return visible;
    }

    SceneManager* scenes = nullptr;
    LogCapture log;
};

TEST_F(UIGameManagerTest, WaveShowsTheBandOfTheMultiplier) {
    EXPECT_EQ(screen->currWaveSpeed.get(), waves[2]);
    // Bands by multiplier: speed1 below 0.7, speed2 from 0.7, speed3 from 1.0 up to 1.3,
    // speed4 above 1.3 up to 1.6, speed5 above 1.6.
    const struct {
        // Each border is tried from both sides: 0.7 already belongs to the higher band, while 1.3
        // and 1.6 still belong to the lower one. The last case drops from 3.0 back to 1.0, so the
        // wave must also come down over more than one band.
        float multiplier;
        int wave;
    } cases[] = {{0, 0},     {0.69f, 0}, {0.7f, 1},  {0.99f, 1}, {1.0f, 2}, {1.3f, 2},
                 {1.31f, 3}, {1.6f, 3},  {1.61f, 4}, {3.0f, 4},  {1.0f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        // SetSensAnimation takes no argument and reads the multiplier from the rules, so it has to
        // be set first.
        rules->multiplier = c.multiplier;
        UIGameManager::SetSensAnimation();
        EXPECT_EQ(VisibleWave(), c.wave);
        EXPECT_EQ(screen->currWaveSpeed.get(), waves[static_cast<std::size_t>(c.wave)]);
    }
}

TEST_F(UIGameManagerTest, InfoTextsAreWrittenExactlyAsThePanelShowsThem) {
    // The percentages are the same in both rows because they do not depend on the arguments. The
    // second row holds the edge values: equal bounds are still written as a range, "5-5", and a
    // cost of zero keeps its minus sign.
    const struct {
        int easy, normal, hard, down, up, cost;
        const char *easyText, *normalText, *hardText, *pointsText;
    } cases[] = {
        {2, 5, 9, 3, 12, 4, ": <color=#ff0000ff>2</color>\n   : <color=#ffff00ff>0%</color>",
         ": <color=#ff0000ff>5</color>\n    : <color=#ffff00ff>10%</color>",
         ": <color=#ff0000ff>9</color>\n    : <color=#ffff00ff>20%</color>", "  : 3-12\n  : -4"},
        {0, 10, 125, 5, 5, 0, ": <color=#ff0000ff>0</color>\n   : <color=#ffff00ff>0%</color>",
         ": <color=#ff0000ff>10</color>\n    : <color=#ffff00ff>10%</color>",
         ": <color=#ff0000ff>125</color>\n    : <color=#ffff00ff>20%</color>", "  : 5-5\n  : -0"},
    };
    for (const auto& c : cases) {
        UIGameManager::SetupPowerBar(c.easy, c.normal, c.hard, c.down, c.up, c.cost);
        EXPECT_EQ(screen->angerEasyText->text, c.easyText);
        EXPECT_EQ(screen->angerNormalText->text, c.normalText);
        EXPECT_EQ(screen->angerHardText->text, c.hardText);
        EXPECT_EQ(screen->pointCharactersText->text, c.pointsText);
    }
}

TEST_F(UIGameManagerTest, ExitQuestionBeforeTheGameStartedStillOpensAndCloses) {
    // No game has started, so the pause is refused with a logged error and time keeps running, yet
    // the question must still appear over the darkened screen.
    screen->ShowExit(true);
    EXPECT_TRUE(log.ContainsError("Something wrong with pause conditions"));
    EXPECT_TRUE(screen->exitQuestionLabel->activeSelf());
    EXPECT_TRUE(screen->transitionOverlap->gameObject()->activeSelf());
    EXPECT_EQ(screen->transitionOverlap->color, Color(0, 0, 0, 0.8f));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);

    screen->ShowExit(false);
    EXPECT_TRUE(log.ContainsError("Something wrong with resume conditions"));
    EXPECT_FALSE(screen->exitQuestionLabel->activeSelf());
    EXPECT_FALSE(screen->transitionOverlap->gameObject()->activeSelf());
    // Closing also puts the overlay's colour back to transparent white, so the dark tint does not
    // stay for its next use.
    EXPECT_EQ(screen->transitionOverlap->color, Color(1, 1, 1, 0));
}

TEST_F(UIGameManagerTest, ExitQuestionDuringAGamePausesAndResumes) {
    // Pausing works only in a started game. Without this call the question would open but time
    // would not stop.
    GameManager::StartGame(false);
    screen->ShowExit(true);
    EXPECT_TRUE(GameManager::isPaused());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    screen->ShowExit(false);
    EXPECT_FALSE(GameManager::isPaused());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    // The log tells this path from the one without a game, where the same window opens but an
    // error is written.
    EXPECT_FALSE(log.ContainsError("Something wrong with pause conditions"));
}

struct FinalCase {
    GameResultType type;
    const char* result;
    const char* replay;
    bool replayShown;
};

void PrintTo(const FinalCase& c, std::ostream* os) {
    *os << c.result;
}

class UIGameManagerFinalTest : public UIGameManagerTest,
                               public ::testing::WithParamInterface<FinalCase> {};

TEST_P(UIGameManagerFinalTest, FinalWindowFollowsTheResult) {
    const FinalCase c = GetParam();
    // Both are switched on first, so that finding them hidden afterwards proves that GameResult
    // did it.
    screen->menuButton->SetActive(true);
    screen->scorePanel->SetActive(true);
    UIGameManager::GameResult(c.type);
    EXPECT_FALSE(screen->menuButton->activeSelf());
    EXPECT_FALSE(screen->scorePanel->activeSelf());
    EXPECT_FALSE(gameButton->enabled());
    EXPECT_TRUE(timer->isOpen);
    EXPECT_EQ(screen->finalText->text, c.result);
    EXPECT_EQ(screen->replayText->text, c.replay);
    // The result's enum value is used directly as the index, so the sprites must stand in the
    // order of GameResultType.
    EXPECT_EQ(screen->finalResultWindowImage->sprite, sprites[static_cast<std::size_t>(c.type)]);
    EXPECT_EQ(replayButton->gameObject()->activeSelf(), c.replayShown);

    // The final video: defeats play clip 5, wins clip 6; the window opens when it has ended.
    const bool win = c.type == GameResultType::Win || c.type == GameResultType::WinHard;
    // The final clip lasts 120 frames, and the window may not open before it has ended.
    ASSERT_GT(FramesUntil([&] { return screen->finalWindowTr->gameObject().activeSelf(); }, 400),
              120);
    EXPECT_EQ(loopPlayer->clip(), loopClips[win ? 6 : 5]);
    // A hard win offers no replay, so there is no button to press.
    if (!c.replayShown) return;

    replayButton->gameObject()->SetActive(true);
    replayButton->Click();
    // Only a normal win puts the advertisement offer between the button and the next level.
    // Defeats go straight to the replay.
    if (c.type == GameResultType::Win) {
        // The advertisement offer, without pausing; declining it loads the next level.
        EXPECT_TRUE(screen->adsScreen->activeSelf());
        EXPECT_FALSE(GameManager::isPaused());
        // The offer is still open, so nothing may have been loaded yet.
        EXPECT_EQ(scenes->replayCalls, 0);
        skipAdButton->Click();
        // This test chooses no episode, so setting the next level logs an error, but the scene is
        // still requested, as the count below shows.
        EXPECT_TRUE(log.ContainsError("No episode is chosen, the level is not set"));
    } else {
        EXPECT_FALSE(screen->adsScreen->activeSelf());
        EXPECT_FALSE(log.Contains("No episode is chosen"));
    }
    // Both ways end in exactly one request, whether the offer was shown or not.
    EXPECT_EQ(scenes->replayCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Results, UIGameManagerFinalTest,
    ::testing::Values(FinalCase{GameResultType::DefeatLives, "lost lives", "again", true},
                      FinalCase{GameResultType::DefeatTimer, "lost time", "again", true},
                      FinalCase{GameResultType::DefeatSens, "lost sens", "again", true},
                      FinalCase{GameResultType::Win, "won", "harder", true},
                      FinalCase{GameResultType::WinHard, "won hard", "harder", false}));

TEST_F(UIGameManagerTest, FinalWindowGrowsAtTenPerSecondWithTheBlurFollowing) {
    UIGameManager::ShowFinalWindow();
    Transform& window = *screen->finalWindowTr;
    EXPECT_TRUE(window.gameObject().activeSelf());
    EXPECT_TRUE(blur->gameObject()->activeSelf());
    // The scale moves as a vector: each axis gains 10 x frame time / sqrt(3) a frame.
    const float perFrame = 10.0f / 60.0f / std::sqrt(3.0f);
    float previous = window.localScale.x;
    int frames = 0;
    // The limit of 100 ends the loop if the window stops growing, and the checks after it then
    // fail.
    while (window.localScale.x < 1 && frames < 100) {
        runner.RunFrame();
        ++frames;
        const float x = window.localScale.x;
        // The last step is cut off at full size and may be shorter, so only steps that end below 1
        // are compared.
        if (x < 1) {
            EXPECT_NEAR(x - previous, perFrame, 1e-4f);
        }
        // The blur is tied to the scale, twice its value in each frame, and so reaches 2 together
        // with the full-size window.
        EXPECT_FLOAT_EQ(blur->material->GetFloat("_Size"), 2 * x);
        previous = x;
    }
    EXPECT_EQ(window.localScale, Vector3::One());
    EXPECT_FLOAT_EQ(blur->material->GetFloat("_Size"), 2.0f);
    // Six steps of 0.096 cover about 0.58, so the window has to start at roughly 0.42 or larger
    // and not from nothing.
    EXPECT_LE(frames, 6);

    // A scene load clears the blur (the screen is kept here so that it hears of the load).
    GameObject::DontDestroyOnLoad(screenObject);
    // An empty scene is enough, since only the load itself matters here.
    engine.RegisterScene(1, [] {});
    engine.LoadScene(1);
    EXPECT_FLOAT_EQ(blur->material->GetFloat("_Size"), 0.0f);
}

TEST_F(UIGameManagerTest, AdsWindowDuringAGamePausesClearsTheChoiceAndDeclineResumes) {
    GameManager::StartGame(false);
    ItemHandler* tool = GameObject::Create("Tool")->AddComponent<ItemHandler>();
    // A tool is chosen beforehand so that the test can see the window drop the choice.
    ItemHandler::currItem = tool;
    screen->ShowAdsWindow(false);
    EXPECT_TRUE(GameManager::isPaused());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(ItemHandler::currItem.get(), nullptr);
    EXPECT_TRUE(screen->adsScreen->activeSelf());
    // The first-offer texts and picture are used as long as no reward has been saved.
    EXPECT_EQ(screen->adsText->text, "first offer");
    EXPECT_EQ(screen->adsAcceptText->text, "first accept");
    EXPECT_EQ(screen->adsDeclineText->text, "decline");
    EXPECT_EQ(screen->adsImage->sprite, screen->firstAdsSprite);

    skipAdButton->Click();
    EXPECT_FALSE(screen->adsScreen->activeSelf());
    EXPECT_FALSE(GameManager::isPaused());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    // Opening the window must not pile up decline listeners, or one click would decline several
    // times.
    EXPECT_EQ(skipAdButton->onClick.ListenerCount(), 1u);

    // Once the reward has been granted the window offers the plain texts.
    Preferences::SetInt("AdsReward", 1);
    screen->ShowAdsWindow(false);
    EXPECT_EQ(screen->adsText->text, "offer");
    EXPECT_EQ(screen->adsAcceptText->text, "accept");
    EXPECT_EQ(screen->adsImage->sprite, screen->adsSprite);
    // The window has now been opened twice, and the count must still be one.
    EXPECT_EQ(skipAdButton->onClick.ListenerCount(), 1u);
}

TEST_F(UIGameManagerTest, HideAdsWindowOutsideAGameLeavesItOpen) {
    // The window is opened by hand with no game started, and in that state HideAdsWindow leaves it
    // alone.
    screen->adsScreen->SetActive(true);
    UIGameManager::HideAdsWindow();
    EXPECT_TRUE(screen->adsScreen->activeSelf());
}

TEST_F(UIGameManagerTest, LocalizationFillsTheLabelsInTheSavedLanguage) {
    for (Language language : {Language::English, Language::Russian}) {
        SCOPED_TRACE(static_cast<int>(language));
        // The language is saved as text, "0" or "1". It must be stored before
        // SetupGameLocalization, which is given no language.
        Preferences::SetString("Lang", language == Language::English ? "0" : "1");
        auto table = LocalizationTableLoader::LoadLanguage(language);
        ASSERT_TRUE(table.Ok());
        // The expected texts come from the same table as the labels, so the test checks which text
        // lands in which label and does not depend on the wording.
        const GameTexts texts = LocalizationTexts::GetGameTexts(table.Value());
        UIGameManager::SetupGameLocalization();
        EXPECT_EQ(screen->hardText->text, texts.hard);
        EXPECT_EQ(screen->easyText->text, texts.easy);
        EXPECT_EQ(screen->quitQuestText->text, texts.quitQuest);
        EXPECT_EQ(screen->finalMenuText->text, texts.backToMenu);
        // This has to be an ASSERT: the next line indexes without a bounds check and must not run
        // on a shorter list.
        ASSERT_EQ(screen->gameResultsTxt.size(), 5u);
        EXPECT_EQ(screen->gameResultsTxt[3], texts.results[3]);
        EXPECT_EQ(screen->replaysTxt.at(1), texts.replayTexts[1]);
        EXPECT_EQ(screen->adsTxt.at(4), texts.adsTexts[4]);
        EXPECT_EQ(screen->powerBarTxt.size(), 5u);
    }
}

TEST_F(UIGameManagerTest, MovePassesIntoItsVideoAndBackToALoop) {
    GameRoulette* strip = BuildRoulette();
    // Hidden beforehand, so that its being active later shows that the transition switched it on.
    strip->gameObject()->SetActive(false);
    screen->roulette = strip;
    video->videoClips["101"] = MakeClip("move", 600);
    video->PlayLoopVideo(1, true);
    runner.RunFrames(3);

    ItemHandler* tool = GameObject::Create("Tool")->AddComponent<ItemHandler>();
    ItemHandler::currItem = tool;
    UIGameManager::InvokeTransitionToGameVideo("101", 4, 3, 12);
    // The choice is dropped and the button locked within the call itself, before a frame has run,
    // so no second move can begin during the fade.
    EXPECT_EQ(ItemHandler::currItem.get(), nullptr);
    EXPECT_FALSE(gameButton->enabled());
    // The move's clip starts behind the black fade, so it may not be playing within the first 30
    // frames.
    ASSERT_GT(FramesUntil([&] { return gamePlayer->isPlaying(); }, 200), 30);
    EXPECT_TRUE(strip->gameObject()->activeSelf());
    EXPECT_EQ(strip->rectElements.size(), 150u);
    // The loop is held while the move plays, and the wave is hidden with it.
    EXPECT_FALSE(loopPlayer->isPlaying());
    EXPECT_FALSE(waves[2]->activeSelf());
    EXPECT_TRUE(timer->isOpen);
    // The black overlay fades out over the move's video before the way back begins.
    ASSERT_GT(FramesUntil([&] { return !black->gameObject()->activeSelf(); }, 100), 20);

    // The argument picks the loop to return to. The handle is done only when the whole way back is
    // finished, so the state below is the settled one.
    TaskHandle back = UIGameManager::InvokeTransitionToLoopVideo(3);
    ASSERT_GT(FramesUntil([&] { return back.IsDone(); }, 200), 60);
    EXPECT_EQ(loopPlayer->clip(), loopClips[3]);
    EXPECT_TRUE(loopPlayer->isPlaying());
    EXPECT_EQ(gamePlayer->clip(), nullptr);
    // The strip's 150 elements are removed on the way back, so the next move starts from an empty
    // strip.
    EXPECT_TRUE(strip->rectElements.empty());
    EXPECT_TRUE(gameButton->enabled());
    EXPECT_TRUE(screen->scorePanel->activeSelf());
    // The multiplier has not changed, so the middle wave is the one that returns.
    EXPECT_TRUE(waves[2]->activeSelf());
    EXPECT_FALSE(black->gameObject()->activeSelf());

    TaskHandle check = UIGameManager::InvokeVisualGameResult();
    // The number of frames is ignored here, and the next line decides whether the check finished
    // in time.
    FramesUntil([&] { return check.IsDone(); }, 10);
    EXPECT_TRUE(check.IsDone());
    // The lock must be off once the check is done, or the player could not make the next move.
    EXPECT_FALSE(screen->lockOverlap->activeSelf());
}

}  // namespace
}  // namespace velmora::testing
