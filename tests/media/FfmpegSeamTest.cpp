// Seams on the FFmpeg backend, on a simulated clock: a looping clip shows its first frame
// after every wrap, and the next clip of a switch is prepared before the one playing ends, so
// its first frame follows the last. The clock steps one refresh at a time, and before each
// refresh the decoder is given the time it would have (it decodes as far ahead as it goes):
// what is checked is what the backend does with that time, not how fast this machine is.
// Each picture shows its own frame number in stripes, so a picture is known by its content.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FfmpegClips.h"
#include "MediaFixture.h"

namespace velmora::testing {
namespace {

constexpr double Fps = 30;

class FfmpegSeamTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg command-line tool is missing";
    }

    // One refresh of a backend that keeps pace in real time: the decoder has had its time.
    static VideoBackendEvents Refresh(DirectPlayback& playback, double seconds) {
        playback.backend.WaitForReadAhead();
        return playback.Advance(seconds);
    }
};

TEST_F(FfmpegSeamTest, ALoopingClipShowsItsFirstFrameAfterEveryWrap) {
    constexpr int Frames = 15;
    constexpr int Laps = 4;
    Bytes bytes = NumberedClip(Frames);
    ASSERT_NE(bytes, nullptr) << "ffmpeg could not make the clip";
    // Planes only, as a window plays it.
    DirectPlayback playback("loop", Frames, Fps, bytes, {true, false});
    playback.backend.SetWaitForPictures(false);
    playback.backend.SetLooping(true);
    playback.backend.Play();

    // One refresh per frame, the refresh rate that leaves no spare refresh at a seam.
    std::vector<std::int64_t> shown;
    int wraps = 0;
    for (int refresh = 0; refresh < Laps * Frames + 10 && wraps < Laps; ++refresh) {
        VideoBackendEvents events = Refresh(playback, 1.0 / Fps);
        ASSERT_TRUE(events.error.empty()) << events.error;
        if (!playback.backend.IsPrepared()) continue;
        wraps += events.loopPointsReached;
        const VideoFrame& picture = playback.output.frame();
        ASSERT_EQ(NumberIn(picture), picture.frameIndex) << "refresh " << refresh;
        shown.push_back(picture.frameIndex);
        if (events.loopPointsReached > 0) {
            EXPECT_TRUE(events.frameReady) << "a new picture at wrap " << wraps;
            EXPECT_EQ(picture.frameIndex, 0) << "the first frame at wrap " << wraps;
        }
    }
    ASSERT_EQ(wraps, Laps);
    // Every frame of every lap, in order, each on its own refresh.
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(Laps * Frames + 1));
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], static_cast<std::int64_t>(i % Frames)) << "refresh " << i;
}

// Move, then idle loop, then the next move, as the sequencer plays them: each next clip is
// prepared on its own player while the one before plays.
TEST_F(FfmpegSeamTest, TheNextClipIsReadyBeforeThePreviousEndsAndStartsAtItsFirstFrame) {
    constexpr int Frames = 20;
    Bytes bytes = NumberedClip(Frames);
    ASSERT_NE(bytes, nullptr) << "ffmpeg could not make the clip";
    constexpr double Step = 1.0 / 60;
    DirectPlayback move("move", Frames, Fps, bytes, {true, false});
    DirectPlayback loop("loop", Frames, Fps, bytes, {true, false});
    DirectPlayback next("next move", Frames, Fps, bytes, {true, false});
    DirectPlayback* chain[] = {&move, &loop, &next};
    for (DirectPlayback* playback : chain) playback->backend.SetWaitForPictures(false);

    move.backend.Play();
    for (std::size_t current = 0; current < 3; ++current) {
        DirectPlayback& playing = *chain[current];
        DirectPlayback* following = current + 1 < 3 ? chain[current + 1] : nullptr;
        if (following != nullptr) following->backend.Prepare();
        bool ended = false;
        int refreshes = 0;
        for (; refreshes < 200 && !ended; ++refreshes) {
            VideoBackendEvents events = Refresh(playing, Step);
            ASSERT_TRUE(events.error.empty()) << events.error;
            if (following != nullptr) Refresh(*following, Step);
            ended = playing.backend.IsPrepared() && !playing.backend.IsPlaying();
            if (ended) break;
            if (following != nullptr && playing.backend.Frame() == Frames - 1) {
                ASSERT_TRUE(following->backend.IsPrepared())
                    << "clip " << current + 1 << " is prepared before clip " << current
                    << " shows its last frame";
            }
        }
        ASSERT_TRUE(ended) << "clip " << current << " ends";
        EXPECT_EQ(playing.output.frame().frameIndex, Frames - 1);
        if (following == nullptr) break;
        // On the refresh after the last picture: the next clip's first frame, at once.
        const VideoFrame& waiting = following->output.frame();
        EXPECT_EQ(waiting.frameIndex, 0);
        EXPECT_EQ(NumberIn(waiting), 0);
        following->backend.Play();
        EXPECT_TRUE(following->backend.IsPlaying()) << "a prepared clip plays at once";
        VideoBackendEvents events = Refresh(*following, Step);
        EXPECT_TRUE(events.started);
        EXPECT_EQ(following->output.frame().frameIndex, 0);
    }
}

// A clock that runs ahead of the ring (eight frames a refresh, the ring holds four) in a run
// that waits for its pictures still shows each refresh the picture of its own frame.
TEST_F(FfmpegSeamTest, AClockRunningAheadOfTheRingGetsThePictureOfItsFrame) {
    constexpr int Frames = 60;
    Bytes bytes = NumberedClip(Frames);
    ASSERT_NE(bytes, nullptr) << "ffmpeg could not make the clip";
    DirectPlayback playback("fast", Frames, Fps, bytes, {true, false});
    playback.backend.SetPlaybackSpeed(8);
    playback.backend.Play();
    ASSERT_TRUE(playback.Advance(0).prepareCompleted);
    int refreshes = 0;
    for (; refreshes < 20 && playback.backend.IsPlaying(); ++refreshes) {
        VideoBackendEvents events = playback.Advance(1.0 / Fps);
        ASSERT_TRUE(events.error.empty()) << events.error;
        const VideoFrame& picture = playback.output.frame();
        const std::int64_t frame = std::min<std::int64_t>(playback.backend.Frame(), Frames - 1);
        EXPECT_EQ(picture.frameIndex, frame) << "refresh " << refreshes;
        EXPECT_EQ(NumberIn(picture), frame) << "refresh " << refreshes;
    }
    EXPECT_FALSE(playback.backend.IsPlaying()) << "the clip ran to its end";
}

}  // namespace
}  // namespace velmora::testing
