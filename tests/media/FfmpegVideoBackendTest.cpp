// Decodes a tiny clip made at test time with the ffmpeg command-line tool: half a second of
// red, then half a second of blue, 30 fps, with a tone.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "platform/core/Log.h"
#include "platform/desktop/FfmpegVideoBackend.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

constexpr int ClipFrames = 30;
constexpr double ClipFps = 30;

bool HaveFfmpeg() {
    return std::system("ffmpeg -version > /dev/null 2>&1") == 0;
}

// The bytes of the clip, made once per test program into its own temporary folder.
const std::shared_ptr<std::vector<std::byte>>& ClipBytes() {
    static std::shared_ptr<std::vector<std::byte>> bytes = [] {
        std::random_device seed;
        fs::path folder = fs::temp_directory_path() / ("velmora-media-" + std::to_string(seed()));
        fs::create_directories(folder);
        fs::path file = folder / "clip.mp4";
        std::string command =
            "ffmpeg -hide_banner -loglevel error -y"
            " -f lavfi -i color=c=red:s=32x24:r=30:d=0.5"
            " -f lavfi -i color=c=blue:s=32x24:r=30:d=0.5"
            " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1"
            " -filter_complex \"[0:v][1:v]concat=n=2:v=1:a=0[v]\" -map \"[v]\" -map 2:a"
            " -c:v mpeg4 -q:v 2 -c:a aac -shortest '" +
            file.string() + "'";
        std::shared_ptr<std::vector<std::byte>> result;
        if (std::system(command.c_str()) == 0) {
            std::ifstream in(file, std::ios::binary);
            std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
            result = std::make_shared<std::vector<std::byte>>(chars.size());
            std::memcpy(result->data(), chars.data(), chars.size());
        }
        fs::remove_all(folder);
        return result;
    }();
    return bytes;
}

class FfmpegVideoBackendTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        if (!HaveFfmpeg())
            GTEST_SKIP() << "the ffmpeg command-line tool is missing: no clip to decode";
        ASSERT_NE(ClipBytes(), nullptr) << "ffmpeg could not make the test clip";
        previous = VideoPlayer::SetBackendFactory([](VideoPlayer&) {
            auto backend = std::make_unique<FfmpegVideoBackend>();
            backend->SetWaitForPictures(true);
            return std::unique_ptr<VideoPlaybackBackend>(std::move(backend));
        });
        runner.SetFramesPerSecond(60);
    }
    void TearDown() override {
        VideoPlayer::SetBackendFactory(previous);
        MediaTest::TearDown();
    }

    static VideoClipRef DecodableClip() {
        const auto& bytes = ClipBytes();
        return VideoClip::Create({"redblue", ClipFrames, ClipFps, 0}, *bytes, bytes);
    }

    // The colour in the middle of the picture shown: 'r', 'b' or '?'.
    static char ShownColour(const VideoPlayer* player) {
        const VideoFrame& picture = player->targetTexture()->frame();
        if (!picture.HasPixels()) return '?';
        std::size_t at =
            (static_cast<std::size_t>(picture.height / 2) * picture.width + picture.width / 2) * 4;
        int red = picture.pixels[at];
        int blue = picture.pixels[at + 2];
        if (red > 180 && blue < 80) return 'r';
        if (blue > 180 && red < 80) return 'b';
        return '?';
    }

    VideoPlayer::BackendFactory previous;
};

TEST_F(FfmpegVideoBackendTest, PreparesPlaysAndEndsWithTheRightPictures) {
    VideoPlayer* player = MakePlayer("desktop");
    int ends = 0;
    player->loopPointReached.Add([&](VideoPlayer&) { ++ends; });
    player->SetClip(DecodableClip());
    player->Prepare();
    RunUntilPrepared(player, 30);
    const VideoFrame& first = player->targetTexture()->frame();
    EXPECT_EQ(first.width, 32);
    EXPECT_EQ(first.height, 24);
    EXPECT_EQ(first.frameIndex, 0);
    EXPECT_EQ(ShownColour(player), 'r');

    player->Play();
    ASSERT_TRUE(runner.RunUntil([&] { return player->frame() >= 20; }, 200));
    EXPECT_EQ(player->targetTexture()->frame().frameIndex, player->frame());
    EXPECT_EQ(ShownColour(player), 'b');

    ASSERT_TRUE(runner.RunUntil([&] { return !player->isPlaying(); }, 200));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->frame(), ClipFrames);
    EXPECT_EQ(player->targetTexture()->frame().frameIndex, ClipFrames - 1);
}

TEST_F(FfmpegVideoBackendTest, JumpsShowThePictureOfTheFrame) {
    VideoPlayer* player = MakePlayer("seek");
    player->SetClip(DecodableClip());
    player->Prepare();
    RunUntilPrepared(player, 30);
    struct Jump {
        std::int64_t frame;
        char colour;
    };
    for (Jump jump : {Jump{25, 'b'}, Jump{3, 'r'}, Jump{29, 'b'}, Jump{0, 'r'}}) {
        SCOPED_TRACE(jump.frame);
        player->SetFrame(jump.frame);
        runner.RunFrame();
        EXPECT_EQ(player->targetTexture()->frame().frameIndex, jump.frame);
        EXPECT_EQ(ShownColour(player), jump.colour);
    }
}

TEST_F(FfmpegVideoBackendTest, LoopingStartsThePicturesAgain) {
    VideoPlayer* player = MakePlayer("loop");
    int ends = 0;
    player->loopPointReached.Add([&](VideoPlayer&) { ++ends; });
    player->SetLooping(true);
    player->SetClip(DecodableClip());
    player->Play();
    ASSERT_TRUE(runner.RunUntil([&] { return ends == 1 && player->frame() >= 5; }, 400));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->targetTexture()->frame().frameIndex, player->frame());
    EXPECT_EQ(ShownColour(player), 'r');
}

TEST_F(FfmpegVideoBackendTest, SoundReachesTheFeed) {
    VideoPlayer* player = MakePlayer("sound");
    AudioSource* source = MakeSource("sound");
    player->SetTargetAudioSource(source);
    player->SetClip(DecodableClip());
    player->Play();
    RunUntilPrepared(player, 30);
    ASSERT_NE(source->feed(), nullptr);
    EXPECT_TRUE(source->isPlaying());

    // The worker decodes sound as it reads ahead; read until a tone shows (bounded).
    std::vector<float> samples(4800 * 2);
    float peak = 0;
    for (int attempt = 0; attempt < 100 && peak < 0.05f; ++attempt) {
        std::size_t frames = source->feed()->Read(samples, 48000, 2);
        for (std::size_t i = 0; i < frames * 2; ++i) peak = std::max(peak, std::fabs(samples[i]));
        if (peak < 0.05f) runner.RunFrame();
    }
    EXPECT_GT(peak, 0.05f) << "the tone (amplitude 1/8) reaches the feed";
}

TEST_F(FfmpegVideoBackendTest, UndecodableBytesAreReportedAsAnError) {
    auto garbage = std::make_shared<std::vector<std::byte>>(4096, std::byte{0x5a});
    struct Case {
        const char* why;
        VideoClipRef clip;
    };
    const Case cases[] = {
        {"not a video", VideoClip::Create({"garbage", 10, 30, 0}, *garbage, garbage)},
        {"no bytes", VideoClip::Create({"empty", 10, 30, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        LogCapture log;
        VideoPlayer* player = MakePlayer(c.why);
        int errors = 0;
        player->errorReceived.Add([&](VideoPlayer&) { ++errors; });
        player->SetClip(c.clip);
        player->Play();
        runner.RunFrames(5);
        EXPECT_EQ(errors, 1);
        EXPECT_FALSE(player->isPrepared());
        EXPECT_FALSE(player->isPlaying());
        EXPECT_NE(player->lastError().find(c.clip->name()), std::string::npos);
        EXPECT_TRUE(log.ContainsError("Video clip could not be played"));
    }
}

}  // namespace
}  // namespace velmora::testing
