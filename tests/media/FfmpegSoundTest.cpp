// The sound of a clip plays where its timestamps put it, read as a sound card reads it (one
// refresh's worth of samples per refresh, silence for whatever is missing), in the shapes an
// author's tools write: an MP4 with its index first, and fragmented MP4 whose fragments keep
// a picture run and then its sound, one fragment a second or one for the whole clip.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "FfmpegClips.h"
#include "MediaFixture.h"

namespace velmora::testing {
namespace {

constexpr int Rate = FfmpegVideoBackend::FeedSampleRate;
constexpr int Refresh = 60;
constexpr int Frames = 120;  // 4 s at 30 fps

// 4 s of 320x240 at 30 fps with AAC sound: a 1 kHz beep from 1.0 to 1.1 s, silence, and a
// 500 Hz tone for the whole last second.
std::string BeepInputs() {
    return "-f lavfi -i testsrc2=s=320x240:r=30:d=4"
           " -f lavfi -i \"aevalsrc=exprs='if(between(t,1,1.1),0.5*sin(2*PI*1000*t),"
           "if(gte(t,3),0.3*sin(2*PI*500*t),0))':s=48000:d=4\""
           " -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac";
}

struct ShapeCase {
    const char* name;
    const char* options;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class FfmpegSoundTest : public MediaTest, public ::testing::WithParamInterface<ShapeCase> {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg command-line tool is missing";
    }

    // The left channel of what a sound card plays from the start to the picture's end (or for
    // `refreshes` refreshes of a clip that loops).
    static std::vector<float> PlayedSound(DirectPlayback& playback, int refreshes = 400) {
        std::vector<float> left;
        std::vector<float> chunk(static_cast<std::size_t>(Rate / Refresh) * 2);
        playback.backend.Play();
        bool started = false;
        // Bounded: preparing takes a few calls, then 240 refreshes play the clip.
        for (int refresh = 0; refresh < refreshes; ++refresh) {
            VideoBackendEvents events = playback.Advance(1.0 / Refresh);
            EXPECT_TRUE(events.error.empty()) << events.error;
            started = started || events.started;
            if (!started) continue;
            if (!playback.backend.IsPlaying()) break;
            std::fill(chunk.begin(), chunk.end(), 0.0f);
            playback.backend.audioFeed()->Read(chunk, Rate, 2);
            for (std::size_t i = 0; i < chunk.size(); i += 2) left.push_back(chunk[i]);
        }
        return left;
    }

    // Seconds to the first sample louder than `level` at or after `from` seconds; -1 if none.
    static double OnsetAfter(const std::vector<float>& left, double from, float level = 0.1f) {
        for (auto i = static_cast<std::size_t>(from * Rate); i < left.size(); ++i) {
            if (std::fabs(left[i]) > level) return static_cast<double>(i) / Rate;
        }
        return -1;
    }

    static double Rms(const std::vector<float>& left, double from, double to) {
        double sum = 0;
        std::size_t count = 0;
        for (auto i = static_cast<std::size_t>(from * Rate);
             i < static_cast<std::size_t>(to * Rate) && i < left.size(); ++i, ++count)
            sum += double{left[i]} * left[i];
        return count == 0 ? 0 : std::sqrt(sum / static_cast<double>(count));
    }
};

TEST_P(FfmpegSoundTest, TheBeepPlaysAtOneSecondAndTheLastSecondPlaysToo) {
    const ShapeCase& c = GetParam();
    Bytes bytes = MadeClip(std::string("beep-") + c.name + ".mp4", BeepInputs() + " " + c.options);
    ASSERT_NE(bytes, nullptr) << "ffmpeg could not make the clip";
    DirectPlayback playback("beep", Frames, 30, bytes);
    std::vector<float> left = PlayedSound(playback);
    ASSERT_GE(left.size(), static_cast<std::size_t>(3.9 * Rate)) << "the clip played 4 s";

    EXPECT_LT(Rms(left, 0, 0.95), 0.01) << "silence before the beep";
    // Within a fifth of an AAC block: the encoder's priming (1024 samples, 21 ms) is trimmed.
    EXPECT_NEAR(OnsetAfter(left, 0), 1.0, 0.004);
    EXPECT_LT(Rms(left, 1.15, 2.95), 0.01) << "silence after the beep";
    EXPECT_NEAR(OnsetAfter(left, 1.5), 3.0, 0.004);
    // The mono tone (RMS 0.21) spread over two channels: 0.15 in each.
    EXPECT_GT(Rms(left, 3.05, 3.95), 0.12) << "the 500 Hz tone of the last second";
}

// The next lap's sound follows the last without a gap or a shift: the beep of the second lap
// sounds at 5.0 s, the last second's tone runs on up to the seam.
TEST_F(FfmpegSoundTest, ALoopingClipsSoundComesAgainOnTime) {
    Bytes bytes = MadeClip("beep-IndexFirst.mp4", BeepInputs() + " -movflags +faststart");
    ASSERT_NE(bytes, nullptr) << "ffmpeg could not make the clip";
    DirectPlayback playback("beep", Frames, 30, bytes);
    playback.backend.SetLooping(true);
    std::vector<float> left = PlayedSound(playback, 8 * Refresh);
    ASSERT_GE(left.size(), static_cast<std::size_t>(7.5 * Rate));
    EXPECT_NEAR(OnsetAfter(left, 0), 1.0, 0.004);
    EXPECT_GT(Rms(left, 3.9, 4.0), 0.12) << "the tone up to the seam";
    EXPECT_LT(Rms(left, 4.05, 4.95), 0.01) << "the second lap's silence";
    EXPECT_NEAR(OnsetAfter(left, 4.5), 5.0, 0.004);
    EXPECT_NEAR(OnsetAfter(left, 5.5), 7.0, 0.004);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FfmpegSoundTest,
    ::testing::Values(ShapeCase{"IndexFirst", "-movflags +faststart"},
                      ShapeCase{"AFragmentASecond", "-g 30 -movflags frag_keyframe+empty_moov"},
                      ShapeCase{"OneFragment", "-g 300 -movflags frag_keyframe+empty_moov"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
