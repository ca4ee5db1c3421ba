// presentation/ProgressBar: the indicators' sequence over a move (stamina, roulette, multiplier,
// bars).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "IndicatorScene.h"
#include "gameplay/GameManager.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace velmora::testing {
namespace {

// Plays score moves on the indicator panel one frame at a time and checks what each stage shows,
// sounds and saves. UpdateScore takes the new stamina and the irritation to add and runs its first
// step inside the call, so roulette number, bars and multiplier must be set before it, and frame
// counts must allow for that step. RunFrame then carries the move from stamina drain through
// counter fade, roulette and multiplier to the bars, until IsScoreTransferRunning turns false.
// What the panel displays and what GameManager and the session hold are separate state, so tests
// prepare and compare both.
class ProgressBarTest : public IndicatorScene {};

// The same move at two frame rates: what is counted per frame lasts the same number of frames,
// what is given per second the same time.
class ProgressBarRateTest : public IndicatorScene, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        IndicatorScene::SetUp();
        runner.SetFramesPerSecond(GetParam());
        runner.RunFrame();  // the frame time of the new rate is in effect from here on
    }
    int fps() const { return GetParam(); }
};

// Every TEST_P below runs once per rate, and the generator names the runs "30fps" and "60fps", so
// a failure shows which rate broke.
INSTANTIATE_TEST_SUITE_P(Rates, ProgressBarRateTest, ::testing::Values(30, 60),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST_P(ProgressBarRateTest, AStaminaDrainOfATenthTakes200FramesWithASoundEveryHalfSecond) {
    roulette->spinFrames = 1'000'000;  // park the move after the drain
    bar->UpdateScore(0.9f, 0);
    int steps = 1;  // the first step runs inside the call
    // The cap of 1000 steps turns a drain that never arrives into a failed count instead of an
    // endless loop.
    while (bar->liveCircle->fillAmount > 0.9f && steps < 1000) {
        runner.RunFrame();
        ++steps;
    }
    // 0.1 of the circle in 200 steps is 0.0005 a step, counted in frames, so the same drain lasts
    // twice as long in seconds at 30 fps as at 60.
    EXPECT_EQ(steps, 200);
    EXPECT_FLOAT_EQ(bar->liveCircle->fillAmount, 0.9f);
    // The sound follows real time: twice as many at half the frame rate.
    const double drainSeconds = (steps - 1) / static_cast<double>(fps());
    // Worked out: 199 / 60 = 3.32 s gives 7 sounds, 199 / 30 = 6.63 s gives 14. The tolerance of
    // one covers a sound falling just before or after the last step.
    EXPECT_NEAR(static_cast<double>(Plays("minusLive")), std::ceil(drainSeconds / 0.5), 1.0);
    runner.RunFrames(60);
    EXPECT_FLOAT_EQ(bar->liveCircle->fillAmount, 0.9f) << "the drain stops at the new stamina";
}

TEST_P(ProgressBarRateTest, TheCountersFadeInInATenthOfASecondBeforeTheRouletteIsThrown) {
    bar->UpdateScore(1, 5);
    EXPECT_GT(bar->scoreCounterText->color.a, 0) << "a move without cost starts the fade at once";
    int frames = 0;
    // The mask is checked before each frame runs, so the frame that throws the roulette may also
    // switch the mask on without failing the check.
    while (roulette->rolls == 0 && frames < 100) {
        EXPECT_FALSE(bar->mask->activeSelf()) << "the counters show only once faded in";
        runner.RunFrame();
        ++frames;
    }
    // The step that reaches 1 is followed by one more frame in which the fade sees it is done.
    EXPECT_EQ(frames, fps() / 10);
    for (Graphic* g : std::vector<Graphic*>{bar->scoreCounterText, bar->angerCounterText,
                                            bar->blueCircleImg, bar->redCircleImg}) {
        // Compared exactly: the fade has to land on 1, not merely close to it.
        EXPECT_EQ(g->color.a, 1);
    }
    EXPECT_TRUE(bar->mask->activeSelf());
    EXPECT_EQ(bar->angerCounterText->text, "5");
}

TEST_P(ProgressBarRateTest, AWholeMoveSavesTheRoundedPointsAndFillsTheBarsWithTheProduct) {
    GameManager::ChangeMultiplier(0.5f);
    roulette->number = 13;  // 13 x 1.5 = 19.5: "20" on the counter, 19.5 on the bar
    bar->UpdateScore(1, 10);

    // Frame numbers of the first visible rise and of reaching the product; -1 means not seen yet,
    // so each is recorded once.
    int firstRise = -1, reached = -1;
    for (int frame = 1; bar->IsScoreTransferRunning() && frame < 5000; ++frame) {
        runner.RunFrame();
        if (firstRise < 0 && bar->scoreSlid->value() > 0) firstRise = frame;
        if (reached < 0 && bar->scoreSlid->value() >= 19.5f) reached = frame;
    }
    ASSERT_FALSE(bar->IsScoreTransferRunning());
    // The session takes the rounded 20, while the running score behind the bar keeps 19.5.
    // Rounding both would shift the bar's total.
    EXPECT_EQ(rules->sessionInfo->score(), 20);
    EXPECT_FLOAT_EQ(GameManager::GetScore(), 19.5f);
    EXPECT_FLOAT_EQ(GameManager::GetAnger(), 10);
    EXPECT_GE(bar->scoreSlid->value(), 19.5f);
    // The laughter bar may pass its total by less than one step: 5 / 30 = 0.167 at 30 fps, 5 / 60
    // = 0.083 at 60. The 1e-3 absorbs float error.
    EXPECT_LT(bar->scoreSlid->value(), 19.5f + 5.0f / fps() + 1e-3f);
    EXPECT_GE(bar->angerSlid->value(), 10);
    // The bars rise at 5 per second whatever the frame rate.
    EXPECT_NEAR(reached - firstRise + 1, 19.5 / 5 * fps(), 1.0);
    EXPECT_EQ(bar->scoreText->text, "20");
    EXPECT_EQ(bar->angerText->text, "10");

    // Back at rest: counters empty and transparent, the multiplier circle home.
    EXPECT_EQ(bar->scoreCounterText->text, "");
    EXPECT_EQ(bar->angerCounterText->text, "");
    EXPECT_EQ(bar->scoreCounterText->color.a, 0);
    EXPECT_EQ(bar->redCircleImg->color.a, 0);
    EXPECT_FALSE(bar->mask->activeSelf());
    EXPECT_FALSE(roulette->gameObject()->activeSelf());
    EXPECT_EQ(bar->orangeCircleRect->anchoredPosition(), bar->orangeStartPos);
    EXPECT_EQ(bar->orangeCircleImg->color.a, 0);
    EXPECT_EQ(bar->multiplierText->color, bar->multiplColor);
    EXPECT_EQ(bar->blueLine->color.a, 1);
    EXPECT_EQ(bar->redLine->color.a, 1);
    EXPECT_EQ(Plays("stopRoulette"), 1u);
    EXPECT_EQ(Plays("multiply"), 1u);
    EXPECT_EQ(Plays("changeBar"), 1u);
}

TEST_P(ProgressBarRateTest, ABarLineBlinksInTwoThirdsOfASecond) {
    roulette->number = 40;  // a long fill, so that the line blinks more than once
    bar->UpdateScore(1, 0);
    // Asserted, because the count below would end at zero frames and mean nothing if the line had
    // never dipped.
    ASSERT_TRUE(runner.RunUntil([&] { return bar->blueLine->color.a < 1; }, 5000));
    int frames = 0;
    while (bar->blueLine->color.a < 1 && frames < 1000) {
        runner.RunFrame();
        ++frames;
    }
    // The dip was the first step of 2/3 s worth; the line is back at 1 on the last.
    EXPECT_NEAR(frames + 1, 2.0 / 3.0 * fps(), 1.0);
    EXPECT_EQ(bar->redLine->color.a, 1) << "no irritation, so its line stays lit";
}

TEST_P(ProgressBarRateTest, AngerFillToZeroDrainsFiftyPerSecondShowingDecimals) {
    // Bar and rules are set separately, since the drain moves only the bar; the last check relies
    // on the rules still holding 50.
    bar->angerSlid->SetValue(50);
    GameManager::SetCurrAnger(50);
    TaskHandle drain = Start(bar->AngerFillToZero());
    const std::string firstText = bar->angerText->text;
    // The text is read before any frame has run, so it shows the step taken inside Start: 50 - 50
    // / 30 = 48.33 at 30 fps, 50 - 50 / 60 = 49.17 at 60.
    EXPECT_EQ(firstText, ProgressBar::FormatGeneral(50 - 50.0f / fps()));
    EXPECT_NE(firstText.find('.'), std::string::npos) << firstText;
    // One second, give or take the frame that single-precision steps may leave a sliver for.
    EXPECT_NEAR(RunUntilDone(drain), fps(), 1);
    EXPECT_EQ(bar->angerSlid->value(), 0);
    EXPECT_EQ(bar->angerText->text, "0");
    EXPECT_FLOAT_EQ(GameManager::GetAnger(), 50) << "the rules' irritation is left as it was";
}

TEST_F(ProgressBarTest, AMoveWithoutCostPlaysNoDrainSoundAndTheCircleNeverRises) {
    // A stamina of 1.2 lies above a full circle, so there is nothing to drain and the fill has to
    // stay at 1.
    bar->UpdateScore(1.2f, 0);
    RunTransfer();
    EXPECT_EQ(Plays("minusLive"), 0u);
    EXPECT_EQ(bar->liveCircle->fillAmount, 1);
}

TEST_F(ProgressBarTest, AMoveThatTakesTheStaminaBelowZeroDrainsToEmptyAndEnds) {
    bar->liveCircle->fillAmount = 0.05f;
    // The target of -0.1 can't be reached by a fill that ends at 0, so the drain has to finish on
    // empty rather than on the target.
    bar->UpdateScore(-0.1f, 3);
    RunTransfer();
    EXPECT_FALSE(bar->IsScoreTransferRunning()) << "the move must not wait for a fill below 0";
    EXPECT_EQ(bar->liveCircle->fillAmount, 0);
}

TEST_F(ProgressBarTest, TheIrritationBarStopsExactlyAtItsTotal) {
    // 7.03 is no whole number of 5-per-second steps: the last step must not pass the total,
    // since the next move starts counting from the bar's value.
    bar->UpdateScore(1, 7.03f);
    RunTransfer();
    EXPECT_FLOAT_EQ(bar->angerSlid->value(), 7.03f);
    EXPECT_FLOAT_EQ(GameManager::GetAnger(), 7.03f);
}

TEST_F(ProgressBarTest, TheSkipButtonShowsHalfASecondBeforeThePanelHidesAndTheMoveHasEnded) {
    auto* screen = GameObject::Create("UIGameManager")->AddComponent<UIGameManager>();
    GameObject* skip = GameObject::Create("SkipVideo");
    skip->SetActive(false);
    screen->scorePanel = bar->gameObject();
    screen->skipVideoButton = skip;
    bar->UpdateScore(1, 2);
    int frame = 0, skipShown = -1, panelHidden = -1;
    while (panelHidden < 0 && frame < 5000) {
        runner.RunFrame();
        ++frame;
        if (skipShown < 0 && skip->activeSelf()) skipShown = frame;
        if (!bar->gameObject()->activeSelf()) panelHidden = frame;
        // The move must count as running in each frame that ends with the panel visible, including
        // the half second in which the skip button is already shown.
        if (panelHidden < 0) {
            EXPECT_TRUE(bar->IsScoreTransferRunning()) << "frame " << frame;
        }
    }
    ASSERT_GT(skipShown, 0);
    ASSERT_GT(panelHidden, 0);
    EXPECT_EQ(panelHidden - skipShown, 30) << "0.5 s at 60 frames per second";
    EXPECT_FALSE(bar->IsScoreTransferRunning()) << "over once the panel is hidden";
    EXPECT_FALSE(bar->mask->activeSelf());
}

TEST_F(ProgressBarTest, AMoveStoppedWithItsPanelNoLongerCountsAsRunning) {
    bar->UpdateScore(0.95f, 2);
    // A drop of 0.05 takes about 100 frames to drain, so ten frames in the move is still at its
    // first stage when the panel goes.
    runner.RunFrames(10);
    ASSERT_TRUE(bar->IsScoreTransferRunning());
    bar->gameObject()->SetActive(false);
    EXPECT_FALSE(bar->IsScoreTransferRunning()) << "a waiter would otherwise wait forever";
}

TEST_F(ProgressBarTest, AtAFullLaughterBarOnlyTheIrritationBarMoves) {
    // The goal is set on the bar and in the rules alike, so that neither side still has room for
    // laughter.
    bar->scoreSlid->SetValue(scoreGoal);
    GameManager::SetCurrScore(scoreGoal);
    roulette->number = 12;
    bar->UpdateScore(1, 10);
    // Collecting distinct texts shows a countdown at once: a counter pouring into the bar would
    // leave values between "12" and empty in the set.
    std::set<std::string> counterTexts;
    float lowestBlue = 1, lowestRed = 1;
    while (bar->IsScoreTransferRunning() && Time::FrameCount() < 5000) {
        runner.RunFrame();
        counterTexts.insert(bar->scoreCounterText->text);
        lowestBlue = std::min(lowestBlue, bar->blueLine->color.a);
        lowestRed = std::min(lowestRed, bar->redLine->color.a);
        EXPECT_EQ(bar->scoreSlid->value(), scoreGoal);
    }
    ASSERT_FALSE(bar->IsScoreTransferRunning());
    EXPECT_EQ(counterTexts, (std::set<std::string>{"", "12"})) << "the counter never ran down";
    EXPECT_EQ(lowestBlue, 1) << "the laughter line does not blink";
    EXPECT_LT(lowestRed, 1) << "the irritation line blinks while its bar fills";
    EXPECT_FLOAT_EQ(GameManager::GetScore(), scoreGoal);
    EXPECT_EQ(rules->sessionInfo->score(), 12) << "the points still count";
    EXPECT_GE(bar->angerSlid->value(), 10);
}

TEST_F(ProgressBarTest, IrritationAboveTheGoalIsClampedToIt) {
    // Only the bar is set, because the move counts from the bar's value: 45 + 10 = 55 passes the
    // goal of 50 and is cut back to it.
    bar->angerSlid->SetValue(45);
    bar->UpdateScore(1, 10);
    RunTransfer();
    EXPECT_FLOAT_EQ(GameManager::GetAnger(), angerGoal);
    EXPECT_EQ(bar->angerSlid->value(), angerGoal);
    EXPECT_EQ(bar->angerText->text, "50");
}

TEST_F(ProgressBarTest, ResetCirclesPutsTheCountersBackAfterTheyPoured) {
    bar->UpdateScore(1, 3);
    RunTransfer();
    // The end of a move leaves the counters displaced and the blue one shrunk; it takes
    // ResetCircles to bring them home, so these checks must come before that call.
    EXPECT_LT(bar->blueCircleRect->anchoredPosition().x, bar->blueStartPos.x);
    EXPECT_GT(bar->redCircleRect->anchoredPosition().x, bar->redStartPos.x);
    EXPECT_LT(bar->blueCircleRect->localScale.x, 1);
    bar->ResetCircles();
    EXPECT_EQ(bar->blueCircleRect->anchoredPosition(), bar->blueStartPos);
    EXPECT_EQ(bar->redCircleRect->anchoredPosition(), bar->redStartPos);
    EXPECT_EQ(bar->blueCircleRect->localScale, Vector3::One());
    EXPECT_EQ(bar->redCircleRect->localScale, Vector3::One());
}

TEST_F(ProgressBarTest, WithoutARouletteTheMoveEndsWithNoPoints) {
    // Has to exist before the move starts, or the error would be logged without being captured.
    LogCapture log;
    bar->roulette = {};
    bar->UpdateScore(1, 4);
    RunTransfer();
    EXPECT_TRUE(log.ContainsError("Score roulette not found"));
    EXPECT_EQ(rules->sessionInfo->score(), 0);
    // The missing roulette costs only the points; the irritation of the move is still added.
    EXPECT_FLOAT_EQ(GameManager::GetAnger(), 4);
}

// Records the multiplier text each time it changes, with the text colour at that moment.
struct MultiplierChange {
    std::string text;
    Color color;
};

// Runs the task to its end, at most 5000 frames, and compares the text after each frame. Two
// changes within one frame count as one, a rewrite with the same text is not seen, and changes
// made before the call are missed because the starting text is read here.
std::vector<MultiplierChange> Watch(ProgressBar& bar, const TaskHandle& task,
                                    HeadlessRunner& runner) {
    std::vector<MultiplierChange> changes;
    std::string last = bar.multiplierText->text;
    for (int frame = 0; !task.IsDone() && frame < 5000; ++frame) {
        runner.RunFrame();
        if (bar.multiplierText->text != last) {
            last = bar.multiplierText->text;
            changes.push_back({last, bar.multiplierText->color});
        }
    }
    return changes;
}

TEST_F(ProgressBarTest, MultiplierModifShowsALossInRedAndAGainInYellow) {
    struct Case {
        float before, change;
        const char* shown;
        Color cue;
    };
    // A change of 0 is shown as a gain. The last two rows go past the ends: 0.2 - 0.3 = -0.1 shows
    // as x0.0, and 2.8 + 1.0 = 3.8 as x3.0.
    const Case cases[] = {{1, -0.3f, "x0.7", Color(1, 0, 0, 1)},
                          {1, 0.5f, "x1.5", ProgressBar::changeUpColor},
                          {1, 0, "x1.0", ProgressBar::changeUpColor},
                          {0.2f, -0.3f, "x0.0", Color(1, 0, 0, 1)},
                          {2.8f, 1.0f, "x3.0", ProgressBar::changeUpColor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        rules->multiplier = c.before;
        // A text no case produces, so that Watch sees a change even when the new value equals the
        // one shown before.
        bar->multiplierText->text = "before";
        TaskHandle task = Start(bar->MultiplierModif(c.change));
        EXPECT_GT(bar->orangeCircleRect->localScale.x, 1) << "the circle grows at once";
        auto changes = Watch(*bar, task, runner);
        // Guards the changes[0] reads below, and also requires the value to switch in a single
        // step rather than count through values in between.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].text, c.shown);
        EXPECT_EQ(changes[0].color, c.cue) << "the cue colour is reached before the value shows";
        EXPECT_EQ(bar->multiplierText->color, bar->multiplColor);
        EXPECT_LE(bar->orangeCircleRect->localScale.x, 1);
        EXPECT_FLOAT_EQ(GameManager::GetMultiplier(), std::clamp(c.before + c.change, 0.0f, 3.0f));
    }
}

}  // namespace
}  // namespace velmora::testing
