// The same promise on the real decoder: with the FFmpeg backend behind every player, a move
// clip whose bytes are cut short, or are no video at all, is reported once and the move goes
// on to its result and the next loop, over pictures the decoder really drew.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "GameScreenFixture.h"
#include "platform/desktop/FfmpegVideoBackend.h"
#include "support/TempFolder.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// Every player made while this lives decodes with FFmpeg, waiting for each picture.
class RealDecoder {
public:
    RealDecoder() {
        previous = VideoPlayer::SetBackendFactory([](VideoPlayer&) {
            auto backend = std::make_unique<FfmpegVideoBackend>();
            backend->SetWaitForPictures(true);
            return std::unique_ptr<VideoPlaybackBackend>(std::move(backend));
        });
    }
    ~RealDecoder() { VideoPlayer::SetBackendFactory(std::move(previous)); }
    RealDecoder(const RealDecoder&) = delete;
    RealDecoder& operator=(const RealDecoder&) = delete;

private:
    VideoPlayer::BackendFactory previous;
};

struct BadBytes {
    const char* name;
    double keep;  // share of a real clip's bytes kept; 0: bytes that are no video
};

void PrintTo(const BadBytes& c, std::ostream* os) {
    *os << c.name;
}

class RealDecoderClipFaultTest : public GameScreenTest,
                                 public ::testing::WithParamInterface<BadBytes> {
protected:
    void SetUp() override {
        if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "the ffmpeg command is not installed";
        }
        GameScreenTest::SetUp();
        const fs::path file = folder.Path() / "clip.mp4";
        const std::string command =
            "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=30:duration=4 -c:v libx264 "
            "-pix_fmt yuv420p -movflags +faststart '" +
            file.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(file, std::ios::binary);
        clipBytes = std::make_shared<std::string>(std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>());
        for (int i = 0; i < 7; ++i) {
            loopClips[static_cast<std::size_t>(i)] = Clip("loop" + std::to_string(i), *clipBytes);
        }
        video->loopVideoClips = loopClips;
        runner.RunFrame();
    }

    VideoClipRef Clip(const std::string& name, const std::string& bytes) {
        auto owned = std::make_shared<std::string>(bytes);
        return VideoClip::Create({.name = name, .frameCount = 120, .frameRate = 30},
                                 std::as_bytes(std::span(owned->data(), owned->size())), owned);
    }

    TempFolder folder{"velmora-realdecoder"};
    RealDecoder decoder;  // made before the fixture's players
    std::shared_ptr<std::string> clipBytes;
    LogCapture log;
};

TEST_P(RealDecoderClipFaultTest, BadMoveClipIsReportedAndTheGameGoesOn) {
    const BadBytes& c = GetParam();
    const std::string bad =
        c.keep > 0
            ? clipBytes->substr(
                  0, static_cast<std::size_t>(static_cast<double>(clipBytes->size()) * c.keep))
            : std::string(4096, 'v');
    video->videoClips["101"] = Clip("move", bad);
    video->PlayLoopVideo(GameVideoPlayer::firstLoopVideo, true);
    ASSERT_GE(FramesUntil([&] { return loopPlayer->isPlaying(); }, 30), 0);
    ASSERT_TRUE(loopPlayer->targetTexture()->frame().HasPixels()) << "the decoder drew the loop";

    UIGameManager::InvokeTransitionToGameVideo("101", 4, 3, 12);
    ASSERT_GE(FramesUntil([&] { return black->gameObject()->activeSelf(); }, 10), 0);
    ASSERT_GE(FramesUntil([&] { return !black->gameObject()->activeSelf(); }, 900), 0);
    EXPECT_EQ(video->renderPicture, loopPlayer->targetTexture());
    // The result comes and the loop the rules choose for no score plays, decoded.
    EXPECT_GE(
        FramesUntil([&] { return loopPlayer->clip() == loopClips[2] && loopPlayer->isPlaying(); },
                    900),
        0);
    std::size_t reports = 0;
    for (const LogCapture::Line& line : log.Lines()) {
        if (line.text.starts_with("Video clip move:") &&
            line.text.ends_with("; the game goes on without it")) {
            ++reports;
        }
    }
    EXPECT_EQ(reports, 1u);
}

INSTANTIATE_TEST_SUITE_P(Bytes, RealDecoderClipFaultTest,
                         ::testing::Values(BadBytes{"CutShort", 0.6}, BadBytes{"NoVideo", 0}),
                         [](const ::testing::TestParamInfo<BadBytes>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace velmora::testing
