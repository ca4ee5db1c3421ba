// The feed keeps each block of sound at the timeline place its timestamp gives it: the
// samples a reader drains come out where they belong, whatever order and spacing the blocks
// were placed in.

#include "platform/desktop/FfmpegAudioFeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace velmora::testing {
namespace {

// Drives a feed through one cycle: Restart sets where the timeline begins, Place queues stereo
// blocks at absolute frame positions, and Read takes the sound out for comparison. Most blocks
// hold one constant value, so the drained samples show which block, or which silence, a frame came
// from. End is checked beside the samples because it is a timeline position, not the amount
// queued.
constexpr std::int64_t Tolerance = FfmpegAudioFeed::ToleranceFrames;

// A block of `frames` stereo frames whose left and right samples both hold `value`.
std::vector<float> Block(std::int64_t frames, float value) {
    return std::vector<float>(static_cast<std::size_t>(frames) * 2, value);
}

// Everything the feed holds, one value per frame (the left channel).
std::vector<float> Drain(FfmpegAudioFeed& feed) {
    std::vector<float> left;
    std::vector<float> chunk(512 * 2);
    // Read returns frames, not floats, and 0 once the feed is empty, which ends the loop. The 1024
    // floats hold 512 stereo frames.
    while (std::size_t read = feed.Read(chunk, 48000, 2)) {
        for (std::size_t i = 0; i < read; ++i) left.push_back(chunk[i * 2]);
    }
    return left;
}

struct Placement {
    std::int64_t at;
    std::int64_t frames;
    float value;
};

struct FeedCase {
    const char* name;
    std::vector<Placement> placements;
    // The drained frames as runs of (count, value).
    std::vector<std::pair<std::int64_t, float>> expected;
};

class FfmpegAudioFeedTest : public ::testing::TestWithParam<FeedCase> {};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const FeedCase& c, std::ostream* out) {
    *out << c.name;
}

TEST_P(FfmpegAudioFeedTest, PlacesBlocksByTheirTimestamps) {
    const FeedCase& c = GetParam();
    FfmpegAudioFeed feed("clip");
    feed.Restart(0);
    for (const Placement& p : c.placements) feed.Place(p.at, Block(p.frames, p.value));
    std::vector<float> expected;
    for (auto [count, value] : c.expected) expected.insert(expected.end(), count, value);
    EXPECT_EQ(Drain(feed), expected);
    std::int64_t total = 0;
    for (auto [count, value] : c.expected) total += count;
    // The timeline starts at 0, so its end equals the sum of the runs, silence included; draining
    // does not move it back.
    EXPECT_EQ(feed.End(), total);
}

// In the overlap case the second block covers 400 to 1399 and keeps only 1000 to 1399, which is
// 400 frames. The early block covers -1000 to 23 and keeps 24. In the wobble case one block is
// late and the next early by the full tolerance, yet both are appended without silence or loss.
INSTANTIATE_TEST_SUITE_P(
    Blocks, FfmpegAudioFeedTest,
    ::testing::Values(
        FeedCase{"OneAfterAnother", {{0, 1000, 1}, {1000, 500, 2}}, {{1000, 1}, {500, 2}}},
        FeedCase{"AGapIsSilence", {{0, 1000, 1}, {3000, 500, 2}}, {{1000, 1}, {2000, 0}, {500, 2}}},
        FeedCase{"SoundLaterThanTheStartWaitsInSilence", {{4800, 10, 3}}, {{4800, 0}, {10, 3}}},
        FeedCase{"AnOverlapIsDropped", {{0, 1000, 1}, {400, 1000, 2}}, {{1000, 1}, {400, 2}}},
        FeedCase{
            "ABlockWhollyPlacedAlreadyAddsNothing", {{0, 1000, 1}, {100, 500, 2}}, {{1000, 1}}},
        FeedCase{"SoundBeforeTheStartIsDropped", {{-1000, 1024, 1}}, {{24, 1}}},
        FeedCase{"AWobbleWithinToleranceFollowsOn",
                 {{0, 1000, 1}, {1000 + Tolerance, 10, 2}, {1010 - Tolerance, 10, 3}},
                 {{1000, 1}, {10, 2}, {10, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FfmpegAudioFeedEdgeTest, ATimestampFarAheadFillsAtMostTheFeedWithSilence) {
    FfmpegAudioFeed feed("clip");
    feed.Restart(0);
    feed.Place(0, Block(10, 1));
    feed.Place(std::int64_t{1} << 40, Block(10, 2));
    // The end counts the whole jump, although the silence queued for it is capped.
    EXPECT_EQ(feed.End(), (std::int64_t{1} << 40) + 10);
    std::vector<float> left = Drain(feed);
    ASSERT_EQ(left.size(), FfmpegAudioFeed::CapacityFrames);
    EXPECT_EQ(left.back(), 2);
}

TEST(FfmpegAudioFeedEdgeTest, RestartDropsWhatIsQueuedAndMovesTheTimeline) {
    FfmpegAudioFeed feed("clip");
    feed.Restart(0);
    feed.Place(0, Block(100, 1));
    feed.Restart(5000);
    feed.Place(4000, Block(2000, 2));
    // The block spans 4000 to 5999 and the timeline now starts at 5000, so its first 1000 frames
    // are dropped.
    EXPECT_EQ(Drain(feed), std::vector<float>(1000, 2));
    EXPECT_EQ(feed.End(), 6000);
}

TEST(FfmpegAudioFeedEdgeTest, AFeedNobodyDrainsKeepsItsNewestSecondsOnly) {
    FfmpegAudioFeed feed("clip");
    feed.Restart(0);
    const auto capacity = static_cast<std::int64_t>(FfmpegAudioFeed::CapacityFrames);
    feed.Place(0, Block(capacity, 1));
    feed.Place(capacity, Block(100, 2));
    std::vector<float> left = Drain(feed);
    ASSERT_EQ(left.size(), FfmpegAudioFeed::CapacityFrames);
    EXPECT_EQ(left.front(), 1);
    EXPECT_EQ(left.back(), 2);
    // The feed is already full when the last 100 frames arrive, so the 100 oldest make way for
    // them.
    EXPECT_EQ(std::count(left.begin(), left.end(), 2.0f), 100);
}

TEST(FfmpegAudioFeedEdgeTest, AMonoReaderGetsTheMeanOfBothChannels) {
    FfmpegAudioFeed feed("clip");
    feed.Restart(0);
    feed.Place(0, std::vector<float>{1.0f, 0.0f, 0.5f, 0.5f});
    std::vector<float> mono(4);
    // Four floats are two stereo frames, so Read reports 2 although the buffer has room for four
    // mono frames.
    ASSERT_EQ(feed.Read(mono, 48000, 1), 2u);
    EXPECT_FLOAT_EQ(mono[0], 0.5f);
    EXPECT_FLOAT_EQ(mono[1], 0.5f);
}

}  // namespace
}  // namespace velmora::testing
