#include "gameplay/Timer.h"

#include <gtest/gtest.h>

#include "GameScreenFixture.h"

namespace velmora::testing {
namespace {

class TimerTest : public GameScreenTest {
protected:
    bool TimedOut() const { return screen->finalText->text == "lost time"; }
    LogCapture log;  // the final video of a timeout finds no package clips to complain about
};

TEST_F(TimerTest, TimeoutLosesOnTimeThenBlinksFiveHundredthsPerFrame) {
    Timer::ShowTimer(0.5f);
    EXPECT_TRUE(ring->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(ring->fillAmount, 1.0f);

    const int frames = FramesUntil([&] { return TimedOut(); }, 200);
    ASSERT_GT(frames, 25);
    ASSERT_LT(frames, 35);

    // The game result stopped the timer: the ring is hidden and the frame fades in first.
    EXPECT_FALSE(ring->gameObject()->activeSelf());
    std::vector<float> alphas{frame->color.a};
    for (int i = 0; i < 44; ++i) {
        runner.RunFrame();
        alphas.push_back(frame->color.a);
    }
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(alphas[i], 0.05f * (i + 1), 1e-4f) << i;
    for (int i = 20; i < 40; ++i) EXPECT_NEAR(alphas[i], 1.0f - 0.05f * (i - 19), 1e-4f) << i;
    EXPECT_NEAR(alphas[40], 0.05f, 1e-4f);
    // The hidden ring's alpha follows the frame's.
    EXPECT_NEAR(ring->color.a, frame->color.a, 1e-4f);
}

TEST_F(TimerTest, CountdownEmptiesTheRingAndHoldsWhileTimeIsStopped) {
    Timer::ShowTimer(1.0f);
    runner.RunFrames(30);
    EXPECT_NEAR(ring->fillAmount, 0.5f, 0.05f);

    // The ring shows the time left before each frame's step, so it settles one frame later.
    Time::SetTimeScale(0);
    runner.RunFrame();
    const float half = ring->fillAmount;
    runner.RunFrames(200);
    EXPECT_FLOAT_EQ(ring->fillAmount, half);
    EXPECT_FALSE(TimedOut());

    Time::SetTimeScale(1);
    EXPECT_GT(FramesUntil([&] { return TimedOut(); }, 60), 0);
}

TEST_F(TimerTest, StopTimerEndsTheCountdownQuietly) {
    Timer::ShowTimer(0.5f);
    runner.RunFrames(5);
    Timer::StopTimer();
    EXPECT_FALSE(ring->gameObject()->activeSelf());
    EXPECT_TRUE(timer->isOpen);
    EXPECT_FLOAT_EQ(ring->color.a, 0.0f);
    runner.RunFrames(120);
    EXPECT_FALSE(TimedOut());
    EXPECT_FLOAT_EQ(frame->color.a, 0.0f);
}

TEST_F(TimerTest, ATimeOfZeroOrLessLosesAtOnce) {
    for (float time : {0.0f, -2.0f}) {
        SCOPED_TRACE(time);
        screen->finalText->text.clear();
        Timer::ShowTimer(time);
        EXPECT_TRUE(TimedOut());
    }
}

TEST_F(TimerTest, StopTimerBeforeAnyCountdownOnlyHidesAndClears) {
    ring->gameObject()->SetActive(true);
    Timer::StopTimer();
    EXPECT_FALSE(ring->gameObject()->activeSelf());
    EXPECT_EQ(ring->color, Color(1, 1, 1, 0));
    EXPECT_EQ(frame->color, Color(1, 1, 1, 0));
    runner.RunFrames(30);
    EXPECT_EQ(frame->color, Color(1, 1, 1, 0));
    EXPECT_TRUE(screen->finalText->text.empty());
}

}  // namespace
}  // namespace velmora::testing
