// Decoding that falls behind its aim goes on over several threads mid-clip, and not one
// picture is lost, doubled or shown out of order on the way. An aim no decoder keeps (a
// thousand times real time) makes the change happen early in every run, whatever the machine.

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "FfmpegClips.h"
#include "MediaFixture.h"

namespace velmora::testing {
namespace {

class FfmpegThreadsTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg command-line tool is missing";
        if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor only";
    }
};

TEST_F(FfmpegThreadsTest, FallingBehindGoesOverToThreadsWithoutLosingAPicture) {
    constexpr int Frames = 90;
    Bytes bytes = NumberedClip(Frames);
    ASSERT_NE(bytes, nullptr) << "ffmpeg could not make the clip";
    struct Case {
        const char* why;
        double aim;
        bool threaded;
    };
    for (Case c :
         {Case{"an aim that is kept", 0.001, false}, Case{"an aim no decoder keeps", 1000, true}}) {
        SCOPED_TRACE(c.why);
        DirectPlayback playback("threads", Frames, 30, bytes, {true, false});
        playback.backend.SetHeadroomAim(c.aim);
        playback.backend.Play();
        std::vector<std::int64_t> shown;
        int mostThreads = 0;
        for (int refresh = 0; refresh < 4 * Frames && shown.size() < Frames; ++refresh) {
            VideoBackendEvents events = playback.Advance(1.0 / 30);
            ASSERT_TRUE(events.error.empty()) << events.error;
            mostThreads = std::max(mostThreads, playback.backend.PictureThreads());
            if (!events.frameReady) continue;
            const VideoFrame& picture = playback.output.frame();
            ASSERT_EQ(NumberIn(picture), picture.frameIndex) << "refresh " << refresh;
            shown.push_back(picture.frameIndex);
        }
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(Frames));
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], static_cast<std::int64_t>(i)) << "picture " << i;
        if (c.threaded) {
            EXPECT_GT(mostThreads, 1);
        } else {
            EXPECT_EQ(mostThreads, 1);
        }
    }
}

}  // namespace
}  // namespace velmora::testing
