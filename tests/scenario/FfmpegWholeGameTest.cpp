// A whole game on the real decoder: the demo package's clips decoded by the FFmpeg backend
// (off-screen, every picture waited for so the run is the same each time) through the opening
// and its skip, the idle loops with their restart near the end, the moves with their skip to
// the last frame, and the final video to its end. The transcript equals the one the simulated
// player gives for the same clips and seed: the game's sequencing does not depend on which
// decoder plays it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/AutoplayRuns.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "platform/core/Log.h"
#include "platform/desktop/FfmpegVideoBackend.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "platform/media/VideoOutput.h"
#include "platform/media/VideoPlayer.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "presentation/GameVideoPlayer.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

struct Played {
    int status = -1;
    std::string transcript;
    std::size_t loopRestarts = 0;  // fades of the transition overlay
    std::size_t givenUp = 0;       // clips the game could not play
    std::size_t decoderFaults = 0;
    // The picture on the game's screen after each move and at the final window: clip and
    // frame, and whether it carried decoded planes.
    std::vector<std::string> shown;
    std::size_t decodedPictures = 0;
};

class FfmpegWholeGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        const fs::path file = BundlesDownloadHandler::DemoPackagesFolder() / "Mirel" / "mirel";
        if (!fs::exists(file)) GTEST_SKIP() << "the demo packages are not made: " << file;
        auto opened = ZipContentPackageOpener().Open(file, HashCheck::Verify, {});
        ASSERT_TRUE(opened) << opened.Error();
        package = opened.Value();
    }

    void TearDown() override {
        CachedVideos::Clear();
        BundlesDownloadHandler::caches.clear();
        Preferences::Install(std::move(previousStore));
    }

    // One game of the first episode on Mirel's real clips, skipping the opening and each move.
    Played Play(std::uint64_t seed, bool skip) {
        CachedVideos::Clear();
        CachedVideos::GiveClips("Mirel", CachedVideos::ClipsOf(package));
        BundlesDownloadHandler::caches["Mirel"] = true;
        Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        LogCapture log;
        AutoplayRun run;
        run.episode = 1;
        run.level = 2;
        run.seed = seed;
        run.json = true;
        run.skipOpening = skip;
        run.skipMoveVideos = skip;
        run.maxFrames = 200'000;
        std::ostringstream out;
        Played played;
        run.screenshot = [&played](const std::string& name) {
            GameVideoPlayer* video = GameVideoPlayer::single.get();
            if (video == nullptr || !video->renderPicture) return;
            const VideoFrame& picture = video->renderPicture->frame();
            played.shown.push_back(name + ": " + picture.clipName + " frame " +
                                   std::to_string(picture.frameIndex));
            if (picture.HasPlanes()) ++played.decodedPictures;
            // The bot moves long before an idle loop nears its end; after its second move the
            // loop is sent close to its end, so that it restarts from frame 1 as a slow
            // player's would.
            if (name == "move-02" && video->vLoopSource) {
                video->vLoopSource->SetFrame(video->vLoopSource->frameCount() - 3);
            }
        };
        played.status = RunAutoplay(run, out);
        played.transcript = out.str();
        played.loopRestarts = log.Count("Action is started");
        for (const LogCapture::Line& line : log.Lines()) {
            if (line.text.find("goes on without it") != std::string::npos) ++played.givenUp;
        }
        played.decoderFaults = log.Count("Video clip could not be played");
        return played;
    }

    std::unique_ptr<PreferenceStore> previousStore;
    std::shared_ptr<ContentPackage> package;
};

// Seed and whether the bot skips the opening and every move (the skip jumps a move to its last
// frame) or watches them to their ends.
struct GameCase {
    std::uint64_t seed;
    bool skip;
};

void PrintTo(const GameCase& c, std::ostream* os) {
    *os << "seed " << c.seed << (c.skip ? ", skipping" : ", watching");
}

class FfmpegWholeGames : public FfmpegWholeGameTest,
                         public ::testing::WithParamInterface<GameCase> {};

TEST_P(FfmpegWholeGames, PlayTheSameGameAsTheSimulatedPlayer) {
    const auto [seed, skip] = GetParam();
    const Played simulated = Play(seed, skip);
    ASSERT_EQ(simulated.status, 0) << simulated.transcript;
    EXPECT_EQ(simulated.decodedPictures, 0u);

    auto previous = VideoPlayer::SetBackendFactory([](VideoPlayer&) {
        auto backend = std::make_unique<FfmpegVideoBackend>();
        backend->SetWaitForPictures(true);
        backend->SetPictureKinds({.yuvPlanes = true, .rgba = false});
        return std::unique_ptr<VideoPlaybackBackend>(std::move(backend));
    });
    const Played decoded = Play(seed, skip);
    VideoPlayer::SetBackendFactory(std::move(previous));

    ASSERT_EQ(decoded.status, 0) << decoded.transcript;
    EXPECT_EQ(decoded.transcript, simulated.transcript);
    EXPECT_EQ(decoded.decoderFaults, 0u);
    EXPECT_EQ(decoded.givenUp, 0u);
    EXPECT_EQ(decoded.loopRestarts, simulated.loopRestarts);
    EXPECT_GE(decoded.loopRestarts, 1u);
    // The same frames of the same clips were on screen, and the decoder drew them.
    EXPECT_EQ(decoded.shown, simulated.shown);
    ASSERT_FALSE(decoded.shown.empty());
    EXPECT_EQ(decoded.decodedPictures, decoded.shown.size());
    // The final window opens once the final video has played to its last frame.
    EXPECT_NE(decoded.shown.back().find("mirel_final_"), std::string::npos) << decoded.shown.back();
}

INSTANTIATE_TEST_SUITE_P(Games, FfmpegWholeGames,
                         ::testing::Values(GameCase{3, true}, GameCase{3, false},
                                           GameCase{8, false}));

}  // namespace
}  // namespace velmora
