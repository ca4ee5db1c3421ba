/*
 * Checks a strip of numbers that is thrown, slows down and comes to rest on one of them. The
 * fixture builds the strip inside a scroll view, CreateNums fills it, Roll starts a throw, and the
 * tests run frames until GetState turns false before they read the number. Positions are the
 * common thread: the content moves left as the strip advances, so an element at x is at rest when
 * the content stands at -x. The random source is seeded before throws whose outcome matters, which
 * keeps a failure repeatable.
 */
#include "gameplay/GameRoulette.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GameScreenFixture.h"
#include "platform/core/Random.h"

namespace velmora::testing {
namespace {

class GameRouletteTest : public GameScreenTest {
protected:
    // The base SetUp builds the rest of the screen but no roulette. BuildRoulette also fills the
    // base's scroll pointer, which the speed tests read.
    void SetUp() override {
        GameScreenTest::SetUp();
        strip = BuildRoulette();
    }

    // Zero at the first element and falling as the strip advances: with elements 100 units wide,
    // -100 puts the second one in place.
    float ContentX() const { return strip->contentRect->anchoredPosition().x; }

    // Throws the strip and runs it until it settles, checking after every frame that the
    // content stays between the first and the last element. Returns the frames it took.
    int RollUntilSettled() {
        // Needs a filled strip, as back() on an empty list is undefined. For 150 elements of 100
        // units the bound is -14900; the first element lies at 0, so the upper bound needs no
        // change of sign.
        const float low = -strip->rectElements.back()->anchoredPosition().x;
        const float high = strip->rectElements.front()->anchoredPosition().x;
        strip->Roll();
        for (int frames = 1; frames <= 3000; ++frames) {
            runner.RunFrame();
            // The bounds are checked while the strip moves, not just at rest, so a brief overshoot
            // is caught too. The small slack absorbs float rounding.
            EXPECT_GE(ContentX(), low - 1e-3f);
            EXPECT_LE(ContentX(), high + 1e-3f);
            if (!strip->GetState()) return frames;
        }
        // Still rolling after 3000 frames: callers assert a result above 0, so this fails them
        // instead of hanging the run.
        return -1;
    }

    GameRoulette* strip = nullptr;
    LogCapture log;  // the roulette sound has no sound manager here
};

// The range 3 to 12 holds ten numbers, and fifteen repeats of it make the 150 elements.
TEST_F(GameRouletteTest, FillRepeatsTheRangeFifteenTimesSideBySide) {
    strip->CreateNums(3, 12);
    ASSERT_EQ(strip->rectElements.size(), 150u);
    ASSERT_EQ(strip->coord.size(), 150u);
    for (std::size_t i = 0; i < strip->rectElements.size(); ++i) {
        const RectTransform* rect = strip->rectElements[i];
        // The numbers wrap at the end of the range: index 9 reads 12, index 10 reads 3 again, and
        // index 149 reads 12.
        EXPECT_EQ(rect->gameObject().GetComponent<Text>()->text, std::to_string(3 + i % 10));
        EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 100.0f * static_cast<float>(i));
        EXPECT_EQ(strip->coord[i], rect->anchoredPosition());
    }
    EXPECT_EQ(strip->contentRect->anchoredPosition(), Vector2(0, 0));

    // The element list empties at once while coord keeps its 150 entries. The child count is read
    // only after a frame has run, to let the removal reach the scene.
    strip->RemoveElements();
    EXPECT_TRUE(strip->rectElements.empty());
    EXPECT_EQ(strip->coord.size(), 150u);
    runner.RunFrame();
    EXPECT_EQ(strip->gameObject()->ChildCount(), 0u);
}

TEST_F(GameRouletteTest, ThrowSpeedIsDrawnInItsRangeAndDrivenDownInTheFixedStep) {
    strip->CreateNums(1, 9);
    // Each Roll draws a new speed even though the strip is already rolling, so twenty seeds sample
    // the range without running a frame. Negative speed moves the content left.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Random::Seed(seed);
        strip->Roll();
        EXPECT_TRUE(strip->GetState());
        EXPECT_GE(strip->velocitySpeed, -3000.0f);
        EXPECT_LE(strip->velocitySpeed, -2000.0f);
        EXPECT_FLOAT_EQ(strip->speedDegradation, 1000.0f);
    }
    const float before = strip->velocitySpeed;
    // A frame need not contain a fixed step, so this waits up to five frames for the speed to
    // change rather than counting on the first.
    const int fixedSteps = FramesUntil([&] { return strip->velocitySpeed != before; }, 5);
    ASSERT_GE(fixedSteps, 0);
    // One step's worth of braking: with a step of 0.02 s the speed would rise by 20, for example
    // from -2500 to -2480, towards zero.
    EXPECT_FLOAT_EQ(strip->velocitySpeed, before + 1000.0f * Time::FixedDeltaTime());
    // The scroll view coasts on the driven speed (and decays it a little in its own frame).
    EXPECT_LT(scroll->velocity.x, -1500.0f);
    EXPECT_TRUE(scroll->inertia);
    runner.RunFrames(5);
    EXPECT_LT(ContentX(), -100.0f);
}

// Once slow, each fixed step closes a smooth-step share of the distance to the nearest number.
TEST_F(GameRouletteTest, SlowStripApproachesTheNearestNumberBySmoothStep) {
    strip->CreateNums(1, 9);
    // Puts the strip straight into its slow phase without a throw, so the start position is exact
    // and no random speed is involved.
    strip->isSetuped = true;
    strip->velocitySpeed = 0;
    // At -130 the strip is 30 units from the element at 100, which reads 2, and 70 from the
    // element at 200, which reads 3. It must therefore move back to the right.
    strip->contentRect->SetAnchoredPosition({-130, 0});
    ASSERT_GE(FramesUntil([&] { return ContentX() != -130.0f; }, 5), 0);
    // With a fixed step of 0.02 s, t is 0.16 and s is 3 * 0.0256 - 2 * 0.004096, about 0.0686. The
    // first step then closes about 2.06 of the 30 units and leaves the content near -127.94.
    const float t = 8 * Time::FixedDeltaTime();
    const float s = 3 * t * t - 2 * t * t * t;
    EXPECT_NEAR(ContentX(), -130.0f + 30.0f * s, 1e-3f);
    // Inertia is off in this phase, so the scroll view's own coasting does not add to the steps.
    EXPECT_FALSE(scroll->inertia);

    ASSERT_GT(FramesUntil([&] { return !strip->GetState(); }, 2000), 0);
    // Closing a share of what is left makes the moves ever smaller, so rest is accepted within one
    // unit of the target instead of exactly on it.
    EXPECT_LT(std::fabs(ContentX() + 100.0f), 1.0f);
    EXPECT_EQ(strip->GetCurrNumber(), 2);
}

struct DrawCase {
    int min, max;
    std::uint64_t seed;
};

// GoogleTest finds this overload through the namespace of DrawCase and uses it to print the
// parameter; without it a failure would show the raw bytes of the struct.
void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.min << ".." << c.max << " seed " << c.seed;
}

// The base fixture takes no parameter, so WithParamInterface adds GetParam for the TEST_P below
// while the roulette setup is inherited unchanged.
class GameRouletteDrawTest : public GameRouletteTest,
                             public ::testing::WithParamInterface<DrawCase> {};

// Every throw settles within a unit of one element, that element is the one nearest to the
// content, and the number read is that element's.
TEST_P(GameRouletteDrawTest, SettlesOnTheNearestElementWithinItsRange) {
    const DrawCase c = GetParam();
    // Seeded before filling and throwing, so each case repeats the same throw.
    Random::Seed(c.seed);
    strip->CreateNums(c.min, c.max);
    ASSERT_GT(RollUntilSettled(), 0);
    // Finds the nearest element independently of the strip's own choice, by the smallest distance
    // between the content and the element's resting place.
    std::size_t nearest = 0;
    float best = 1e9f;
    for (std::size_t i = 0; i < strip->rectElements.size(); ++i) {
        const float d = std::fabs(ContentX() + strip->rectElements[i]->anchoredPosition().x);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    // Elements are 100 units apart, so at most one can be this close and the nearest is
    // unambiguous.
    EXPECT_LT(best, 1.0f);
    const std::string& shown =
        strip->rectElements[nearest]->gameObject().GetComponent<Text>()->text;
    // Compares the text, not the index, since each number occurs fifteen times along the strip.
    EXPECT_EQ(strip->currNumber, shown);
    EXPECT_GE(strip->GetCurrNumber(), c.min);
    EXPECT_LE(strip->GetCurrNumber(), c.max);
}

// The ranges vary the strip's length: 5..5 gives 15 elements, 20..25 gives 90, 3..12 gives 150 and
// 1..40 gives 600. Both short throws against the end and free runs are covered.
INSTANTIATE_TEST_SUITE_P(Ranges, GameRouletteDrawTest,
                         ::testing::Values(DrawCase{5, 5, 1}, DrawCase{5, 5, 9}, DrawCase{3, 12, 1},
                                           DrawCase{3, 12, 2}, DrawCase{3, 12, 3},
                                           DrawCase{3, 12, 77}, DrawCase{3, 12, 1234},
                                           DrawCase{1, 40, 5}, DrawCase{1, 40, 6},
                                           DrawCase{20, 25, 42}));

TEST_F(GameRouletteTest, AThrowPastTheEndClampsAndSettlesOnTheLastElement) {
    // 15 elements of 100 units: every throw carries further than the 1400 units of the strip.
    strip->CreateNums(5, 5);
    // Even the slowest throw, 2000 units per second braked by 1000 per second squared, would cover
    // about 2000 * 2000 / (2 * 1000) = 2000 units, leaving aside the scroll view's own small
    // decay.
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Random::Seed(seed);
        strip->SetElements(strip->rectElements);
        ASSERT_GT(RollUntilSettled(), 0);
        // The position is what proves the clamp: all fifteen elements read 5, so the number alone
        // would be right on any of them.
        EXPECT_NEAR(ContentX(), -1400.0f, 1.0f);
        EXPECT_EQ(strip->GetCurrNumber(), 5);
    }
}

// Zero is the answer when nothing has settled yet, and the log entry tells it apart from a number
// that was drawn.
TEST_F(GameRouletteTest, ReadingBeforeAnySettleIsAnError) {
    EXPECT_EQ(strip->GetCurrNumber(), 0);
    EXPECT_TRUE(log.ContainsError("Roulette has not settled on a number"));
}

// A minimum above the maximum yields no elements. Roll must then leave the state at rest, or a
// caller waiting for the strip to settle would wait in vain.
TEST_F(GameRouletteTest, AnEmptyRangeDoesNotSpin) {
    strip->CreateNums(7, 6);
    EXPECT_TRUE(strip->rectElements.empty());
    strip->Roll();
    EXPECT_FALSE(strip->GetState());
    EXPECT_TRUE(log.ContainsError("Roulette has no numbers to roll"));
}

}  // namespace
}  // namespace velmora::testing
