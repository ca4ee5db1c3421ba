// A clip the decoder cannot play never leaves the game behind the black overlay: the opening,
// a move's clip, an idle loop and the final video each fail in the three ways a real decoder
// fails (refused on opening, broken off midway, never ready), and the game goes on with what
// follows, reporting the clip once.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "GameScreenFixture.h"
#include "support/FaultyVideoBackend.h"

namespace velmora::testing {
namespace {

struct FaultCase {
    const char* name;
    ClipFaultPlan plan;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Frames of the simulated 60 fps clock that cover the preparation bound and the fades.
constexpr int boundFrames = static_cast<int>(GameVideoPlayer::prepareTimeoutSeconds * 60) + 600;

class ClipFaultTest : public GameScreenTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        runner.RunFrame();
    }

    // Log lines that give up the clip called name.
    std::size_t GivenUpReports(const std::string& name) const {
        return static_cast<std::size_t>(
            std::count_if(log.Lines().begin(), log.Lines().end(), [&](const LogCapture::Line& l) {
                return l.level == LogLevel::Error &&
                       l.text.find("Video clip " + name + ":") != std::string::npos &&
                       l.text.find("the game goes on without it") != std::string::npos;
            }));
    }

    bool BlackOverlayGone() const { return !black->gameObject()->activeSelf(); }

    // Loop 1 plays and the move clip "move" waits under key 101, as between two moves.
    void StartIdle() {
        video->videoClips["101"] = MakeClip("move", 600);
        video->PlayLoopVideo(GameVideoPlayer::firstLoopVideo, true);
        ASSERT_GE(FramesUntil([&] { return loopPlayer->isPlaying(); }, 10), 0);
    }

    FaultyVideoBackend::Install faults;  // made before the fixture's players
    LogCapture log;
};

TEST_P(ClipFaultTest, BadOpeningLeadsIntoTheGameOnLoopOne) {
    faults.Plan("loop0", GetParam().plan);
    GameVideoPlayer::SetupVideos({"101"}, {MakeClip("move", 600)}, loopClips);
    ASSERT_GE(FramesUntil([] { return GameManager::isStarted(); }, boundFrames), 0);
    EXPECT_EQ(loopPlayer->clip(), loopClips[1]);
    EXPECT_GE(FramesUntil([&] { return BlackOverlayGone() && loopPlayer->isPlaying(); }, 200), 0);
    EXPECT_TRUE(screen->scorePanel->activeSelf());
    EXPECT_EQ(GivenUpReports("loop0"), 1u);
}

TEST_P(ClipFaultTest, BadMoveClipStillEndsTheMoveAndReturnsToALoop) {
    faults.Plan("move", GetParam().plan);
    StartIdle();
    UIGameManager::InvokeTransitionToGameVideo("101", 4, 3, 12);
    ASSERT_GE(FramesUntil([&] { return black->gameObject()->activeSelf(); }, 10), 0);
    ASSERT_GE(FramesUntil([&] { return BlackOverlayGone(); }, boundFrames), 0);

    // The move's result comes: the way back fades the overlay in again and the loop the rules
    // choose for no score (loop 2) plays.
    ASSERT_GE(FramesUntil([&] { return black->gameObject()->activeSelf(); }, boundFrames), 0);
    // Whatever it showed during the move, the picture is never the broken clip's.
    EXPECT_NE(video->renderPicture, gamePlayer->targetTexture());
    EXPECT_GE(
        FramesUntil([&] { return loopPlayer->clip() == loopClips[2] && loopPlayer->isPlaying(); },
                    400),
        0);
    EXPECT_EQ(GivenUpReports("move"), 1u);
}

TEST_P(ClipFaultTest, BadIdleLoopKeepsTheToolsAndTheNextMovePlays) {
    faults.Plan("loop3", GetParam().plan);
    StartIdle();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        TaskHandle back = UIGameManager::InvokeTransitionToLoopVideo(3);
        ASSERT_GE(FramesUntil([&] { return back.IsDone(); }, boundFrames), 0);
        EXPECT_TRUE(BlackOverlayGone());
        EXPECT_TRUE(gameButton->enabled());
        EXPECT_EQ(video->renderPicture, loopPlayer->targetTexture());
        runner.RunFrames(120);  // a fault while playing comes by now

        // The next move plays its own clip over the broken loop.
        UIGameManager::InvokeTransitionToGameVideo("101", 4, 3, 12);
        ASSERT_GE(FramesUntil([&] { return gamePlayer->isPlaying(); }, 200), 0);
        EXPECT_EQ(video->renderPicture, gamePlayer->targetTexture());
        ASSERT_GE(FramesUntil([&] { return BlackOverlayGone(); }, 100), 0);
    }
    // Given up once, the clip is not tried again on the second visit.
    EXPECT_EQ(GivenUpReports("loop3"), 1u);
}

TEST_P(ClipFaultTest, BadFinalVideoStillOpensTheFinalWindow) {
    faults.Plan("loop5", GetParam().plan);
    StartIdle();
    screen->finalWindowTr->gameObject().SetActive(false);
    UIGameManager::GameResult(GameResultType::DefeatLives);
    ASSERT_GE(
        FramesUntil([&] { return screen->finalWindowTr->gameObject().activeSelf(); }, boundFrames),
        0);
    EXPECT_GE(FramesUntil([&] { return BlackOverlayGone(); }, 100), 0);
    EXPECT_EQ(GivenUpReports("loop5"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ClipFaultTest,
    ::testing::Values(FaultCase{"RefusedOnOpening", {ClipFault::AtOpen, 0}},
                      FaultCase{"BrokenOffMidway", {ClipFault::WhilePlaying, 30}},
                      FaultCase{"NeverReady", {ClipFault::NeverReady, 0}}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Without any fault the same clip is never reported: the reports above come from the faults.
TEST_F(GameScreenTest, GoodClipsAreNeverGivenUp) {
    LogCapture log;
    video->videoClips["101"] = MakeClip("move", 600);
    GameVideoPlayer::SetupVideos({"101"}, {video->videoClips["101"]}, loopClips);
    ASSERT_GE(FramesUntil([] { return GameManager::isStarted(); }, 400), 0);
    ASSERT_GE(FramesUntil([&] { return !black->gameObject()->activeSelf(); }, 100), 0);
    UIGameManager::InvokeTransitionToGameVideo("101", 4, 3, 12);
    ASSERT_GE(FramesUntil([&] { return gamePlayer->isPlaying(); }, 200), 0);
    runner.RunFrames(300);
    EXPECT_FALSE(video->isFailedVSource());
    EXPECT_FALSE(video->isFailedVLoopSource());
    for (const LogCapture::Line& line : log.Lines()) {
        EXPECT_EQ(line.text.find("goes on without it"), std::string::npos) << line.text;
    }
}

}  // namespace
}  // namespace velmora::testing
