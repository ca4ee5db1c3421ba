// platform/media: audio and video clips, video events and outputs.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/media/AudioClip.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoEvent.h"
#include "platform/media/VideoOutput.h"
#include "platform/media/VideoPlayer.h"

namespace velmora::testing {
namespace {

// Checks the plain data types around playback: clip factories either return a complete object or
// log an error and return null, an event calls its handlers with a player, and an output numbers
// its changes. Each test builds its own objects and shares no state with the others. The two
// constants here feed the refusal tests, since a bare check such as x <= 0 lets both NaN and
// infinity through.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(VideoClipTest, DurationFollowsFromFramesWhenNotGiven) {
    VideoClipRef clip = VideoClip::Create({"mirel_132", 150, 30, 0});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "mirel_132");
    EXPECT_EQ(clip->frameCount(), 150);
    EXPECT_DOUBLE_EQ(clip->frameRate(), 30);
    EXPECT_DOUBLE_EQ(clip->duration(), 5);
    EXPECT_FALSE(clip->HasBytes());

    // A given duration wins over the derived 150 / 30 = 5, even when the two differ slightly.
    VideoClipRef given = VideoClip::Create({"given", 150, 30, 5.02});
    ASSERT_NE(given, nullptr);
    EXPECT_DOUBLE_EQ(given->duration(), 5.02);
}

TEST(VideoClipTest, FrameCountFollowsFromDurationWhenNotGiven) {
    VideoClipRef clip = VideoClip::Create({"probed", 0, 25, 2.0});
    ASSERT_NE(clip, nullptr);
    // 25 frames a second for 2.0 seconds gives 50. A frame count of 0 means unknown, and is
    // refused only when the duration is missing too.
    EXPECT_EQ(clip->frameCount(), 50);
}

TEST(VideoClipTest, BadFactsAreRefused) {
    struct Case {
        const char* why;
        VideoClip::Facts facts;
        const char* error;
    };
    const Case cases[] = {
        {"no name", {"", 10, 30, 0}, "Video clip without a name"},
        {"no frames, no duration",
         {"a", 0, 30, 0},
         "Video clip needs a positive frame count and frame rate"},
        {"negative frames",
         {"a", -4, 30, 0},
         "Video clip needs a positive frame count and frame rate"},
        {"no rate", {"a", 10, 0, 0}, "Video clip needs a positive frame count and frame rate"},
        {"rate not a number",
         {"a", 10, nan, 0},
         "Video clip needs a positive frame count and frame rate"},
        {"infinite rate",
         {"a", 10, inf, 0},
         "Video clip needs a positive frame count and frame rate"},
        {"negative duration", {"a", 10, 30, -1}, "Video clip needs a positive duration"},
        {"duration not a number", {"a", 10, 30, nan}, "Video clip needs a positive duration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh capture for each case, so an error logged by an earlier row cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_EQ(VideoClip::Create(c.facts), nullptr);
        EXPECT_TRUE(log.ContainsError(c.error));
    }
}

TEST(VideoClipTest, BytesStayValidThroughTheirOwner) {
    auto package = std::make_shared<std::vector<std::byte>>(64, std::byte{7});
    VideoClipRef clip = VideoClip::Create({"in_place", 10, 30, 0}, *package, package);
    // Watches the package without owning it; another shared_ptr here would hide a clip that fails
    // to keep it alive.
    std::weak_ptr<std::vector<std::byte>> watch = package;
    package.reset();
    ASSERT_FALSE(watch.expired()) << "the clip keeps its package alive";
    EXPECT_EQ(clip->bytes().size(), 64u);
    EXPECT_EQ(clip->bytes()[63], std::byte{7});
    // The clip held the last reference, so dropping it frees the package, and a view taken from
    // bytes() would dangle from here on.
    clip.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(AudioClipTest, FactsAndSamples) {
    AudioClipRef tone = AudioClip::Tone("beep", 440, 0.5, 8000);
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->sampleFrames(), 4000);
    EXPECT_DOUBLE_EQ(tone->duration(), 0.5);
    EXPECT_EQ(tone->channels(), 1);
    float peak = 0;
    for (float s : tone->samples()) peak = std::max(peak, std::fabs(s));
    // The loudest of the 4000 samples may fall just beside the crest of the wave, hence the
    // tolerance.
    EXPECT_NEAR(peak, 0.5f, 0.01f);

    // 960 interleaved floats in two channels are 480 sample frames, and 480 / 48000 is 0.01
    // seconds.
    AudioClipRef stereo = AudioClip::FromSamples("st", std::vector<float>(960, 0.f), 48000, 2);
    ASSERT_NE(stereo, nullptr);
    EXPECT_DOUBLE_EQ(stereo->duration(), 0.01);
}

TEST(AudioClipTest, BadFactsAreRefused) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Create("", 1), nullptr);
    EXPECT_EQ(AudioClip::Create("a", 0), nullptr);
    EXPECT_EQ(AudioClip::Create("a", nan), nullptr);
    EXPECT_EQ(AudioClip::Create("a", 1, 0), nullptr);
    EXPECT_EQ(AudioClip::Create("a", 1, 48000, 0), nullptr);
    // Three samples cannot be split evenly over two channels.
    EXPECT_EQ(AudioClip::FromSamples("a", std::vector<float>(3, 0.f), 48000, 2), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("a", {}, 48000, 1), nullptr);
    EXPECT_EQ(AudioClip::FromBytes("a", 1, 48000, 2, {}, nullptr), nullptr);
    EXPECT_EQ(AudioClip::Tone("a", -5, 1), nullptr);
    // Nine refused calls, nine lines: a refusal that stays silent or logs twice changes the count.
    EXPECT_EQ(log.Lines().size(), 9u);
}

TEST(VideoEventTest, HandlersRunInOrderAndMayRemoveThemselves) {
    VideoEvent event;
    std::vector<std::string> calls;
    // Captured by reference below, because the id exists only after the second Add; the first
    // handler reads it when the event is invoked.
    VideoEvent::ListenerId second = 0;
    event.Add([&](VideoPlayer&) {
        calls.push_back("first");
        event.Remove(second);  // removed during the call: skipped this time
        event.Add([&](VideoPlayer&) { calls.push_back("added"); });
    });
    second = event.Add([&](VideoPlayer&) { calls.push_back("second"); });
    VideoPlayer player;  // handlers here never touch it
    event.Invoke(player);
    // A handler added during the call has to wait for a later Invoke, so "added" is absent too.
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    calls.clear();
    event.Clear();
    event.Invoke(player);
    EXPECT_TRUE(calls.empty());
}

TEST(VideoOutputTest, SerialCountsEveryChange) {
    VideoOutput output;
    EXPECT_EQ(output.serial(), 0u);
    EXPECT_EQ(output.frame().frameIndex, -1);
    output.PublishIndex(3, "clip");
    EXPECT_EQ(output.serial(), 1u);
    EXPECT_EQ(output.frame().frameIndex, 3);
    VideoFrame picture;
    picture.width = 1;
    picture.height = 1;
    picture.pixels = {1, 2, 3, 4};
    picture.frameIndex = 4;
    output.Publish(picture);
    output.PublishIndex(5, "clip");
    EXPECT_TRUE(output.frame().HasPixels()) << "an index-only change keeps the pixels";
    output.Clear();
    EXPECT_FALSE(output.frame().HasPixels());
    // Publish, two PublishIndex calls and Clear make four changes, so a reader comparing serials
    // also notices the picture going away.
    EXPECT_EQ(output.serial(), 4u);
}

}  // namespace
}  // namespace velmora::testing
