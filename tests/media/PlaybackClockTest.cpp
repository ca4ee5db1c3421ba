/*
 * Checks the playback arithmetic alone, with no player, device or engine loop around it. Each
 * table row gives AdvancePosition a start, elapsed seconds, a speed and a loop flag; the call
 * moves the position in place and returns how many loop points were met and whether playback
 * ended. Two separate tests cover a clip of no frames and how FrameAt cuts a position down to a
 * frame.
 */
#include "platform/media/PlaybackClock.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velmora::testing {
namespace {

struct ClockCase {
    const char* name;
    double start;
    double seconds;
    float speed;
    bool looping;
    double expectedPosition;
    int expectedLoopPoints;
    bool expectedEnded;
};

// Named by its case: the default printer would dump the struct's bytes, padding and all.
void PrintTo(const ClockCase& c, std::ostream* out) {
    *out << c.name;
}

class PlaybackClockTest : public ::testing::TestWithParam<ClockCase> {};

// A 100-frame clip at 25 frames a second: four seconds long.
TEST_P(PlaybackClockTest, MovesWrapsAndStopsAsEveryBackendMust) {
    const ClockCase& c = GetParam();
    double position = c.start;
    PlaybackStep step = AdvancePosition(position, c.seconds, 25, c.speed, 100, c.looping);
    EXPECT_NEAR(position, c.expectedPosition, 1e-9);
    EXPECT_EQ(step.loopPoints, c.expectedLoopPoints);
    EXPECT_EQ(step.ended, c.expectedEnded);
}

// ALongFramePassesTheEndThreeTimes reaches 90 + 12 × 25 = 390, which is three whole clips and 90
// left over. ToTheEndStops stays at 100 with one loop point: landing exactly on the end already
// counts as reaching it.
INSTANTIATE_TEST_SUITE_P(
    Steps, PlaybackClockTest,
    ::testing::Values(ClockCase{"WithinTheClip", 10, 1, 1, false, 35, 0, false},
                      ClockCase{"AtTwiceTheSpeed", 10, 1, 2, false, 60, 0, false},
                      ClockCase{"ToTheEndStops", 90, 1, 1, false, 100, 1, true},
                      ClockCase{"PastTheEndStopsAtTheEnd", 90, 10, 1, false, 100, 1, true},
                      ClockCase{"ALoopWraps", 90, 1, 1, true, 15, 1, false},
                      ClockCase{"ALongFramePassesTheEndThreeTimes", 90, 12, 1, true, 90, 3, false},
                      ClockCase{"NoTimeNoChange", 42, 0, 1, true, 42, 0, false},
                      ClockCase{"NegativeTimeNoChange", 42, -1, 1, true, 42, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlaybackClockEdgeTest, AnEmptyLoopingClipEndsInsteadOfDividingByZero) {
    double position = 0;
    PlaybackStep step = AdvancePosition(position, 1, 25, 1, 0, true);
    EXPECT_TRUE(step.ended);
    EXPECT_EQ(position, 0);
}

TEST(PlaybackClockEdgeTest, TheFrameIsTheWholePartAndNeverPastTheEnd) {
    EXPECT_EQ(FrameAt(41.99, 100), 41);
    EXPECT_EQ(FrameAt(100, 100), 100);
    EXPECT_EQ(FrameAt(250, 100), 100);
}

}  // namespace
}  // namespace velmora::testing
