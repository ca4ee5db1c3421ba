/*
 * Steps a simulated game screen one frame at a time and checks when its two video players start,
 * hold, restart and hand over to each other. The loop player shows the idle, opening and final
 * clips, the game player the move clips. Progress is read from the players' frame counters and
 * from two overlays: the transition overlay covers a loop restart, the black one marks a reported
 * move. Clips are made with a chosen length, so expected counts follow from it at 60 frames per
 * second. A move has to be prepared before it can play.
 */
#include "presentation/GameVideoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "GameScreenFixture.h"
#include "presentation/IndicatorLayout.h"
#include "presentation/IndicatorPanel.h"
#include "presentation/ProgressBar.h"

namespace velmora::testing {
namespace {

// Reported() reads only the black overlay, so it has meaning only while nothing else shows that
// overlay. The hand-over from the opening shows it too, which is why the opening tests look at
// GameManager instead.
class GameVideoPlayerTest : public GameScreenTest {
protected:
    // The result check's first passage fades the black overlay in: the move has been reported.
    bool Reported() const { return black->gameObject()->activeSelf(); }

    // Prepares and starts move clip `frames` long; returns once it plays.
    void StartMove(std::int64_t frames) {
        video->videoClips["101"] = MakeClip("move", frames);
        video->PrepareGameVideo("101");
        // Zero is accepted because the clip may already be prepared at the first check. A failing
        // ASSERT leaves this helper only, and the calling test runs on.
        ASSERT_GE(FramesUntil([&] { return video->isPreparedVSource(); }, 10), 0);
        video->PlayGameVideo();
        ASSERT_TRUE(gamePlayer->isPlaying());
    }

    LogCapture log;  // the result check runs without rules
};

TEST_F(GameVideoPlayerTest, LoopOfHundredFramesRestartsAtFrame98FromFrame1) {
    video->PlayLoopVideo(MakeClip("idle", 100), true);
    // The overlay marks the start of a restart, so it must not appear before the clip has nearly
    // run through.
    ASSERT_GT(FramesUntil([&] { return transition->gameObject()->activeSelf(); }, 300), 90);
    EXPECT_EQ(loopPlayer->frame(), 98);

    // Records each frame number seen while the overlay is up, because the jump back happens
    // somewhere under it.
    std::vector<std::int64_t> frames;
    ASSERT_GT(FramesUntil(
                  [&] {
                      frames.push_back(loopPlayer->frame());
                      return !transition->gameObject()->activeSelf();
                  },
                  300),
              0);
    // The restart seeks to frame 1, so 1 must turn up and 0 must not.
    EXPECT_NE(std::find(frames.begin(), frames.end(), 1), frames.end());
    EXPECT_EQ(std::find(frames.begin(), frames.end(), 0), frames.end());
    // A low number shows that the player went back and did not simply run on past 98.
    EXPECT_LT(loopPlayer->frame(), 50);
    EXPECT_TRUE(loopPlayer->isPlaying());

    // And again on the next pass.
    EXPECT_GT(FramesUntil([&] { return transition->gameObject()->activeSelf(); }, 300), 50);
    EXPECT_EQ(loopPlayer->frame(), 98);
}

TEST_F(GameVideoPlayerTest, NewerLoopEndsTheOlderWatcher) {
    video->PlayLoopVideo(MakeClip("long", 1000), true);
    runner.RunFrames(5);
    video->PlayLoopVideo(MakeClip("short", 100), true);
    int fades = 0;
    bool wasActive = false;
    for (int i = 0; i < 400; ++i) {
        runner.RunFrame();
        const bool active = transition->gameObject()->activeSelf();
        // The overlay stays up for several frames, so only the change from hidden to shown counts
        // as a fade.
        if (active && !wasActive) ++fades;
        wasActive = active;
    }
    // Only the short clip's watcher fades: one restart per pass of about 98 frames + fade.
    EXPECT_GE(fades, 3);
    // Had the long clip stayed on, its frame would be near 405 by now (5 + 400).
    EXPECT_LE(loopPlayer->frame(), 100);
}

TEST_F(GameVideoPlayerTest, LoopHeldByAMoveIsNotRestarted) {
    video->PlayLoopVideo(MakeClip("idle", 100), true);
    runner.RunFrames(20);
    video->PauseLoopVideo();
    const std::int64_t held = loopPlayer->frame();
    // Three times the clip's length, so a watcher that ignored the hold would have restarted it by
    // now.
    runner.RunFrames(300);
    EXPECT_FALSE(loopPlayer->isPlaying());
    EXPECT_EQ(loopPlayer->frame(), held);
    EXPECT_FALSE(transition->gameObject()->activeSelf());
}

struct EndCase {
    std::int64_t frames;
    int skipAfterFrames;  // -1: not skipped
    int expectedFrames;   // frames from the start of the move to its report
};

// GoogleTest finds this function through the argument's namespace and uses it to name the case in
// failure messages, so it has to stay beside the struct.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.frames << " frames, skipped after " << c.skipAfterFrames;
}

class GameVideoEndTest : public GameVideoPlayerTest,
                         public ::testing::WithParamInterface<EndCase> {};

// 60 frames per second: 3 s are 180 frames; 98 % of 600 frames is frame 588.
TEST_P(GameVideoEndTest, EndIsReportedAt98PercentAndNeverBeforeThreeSeconds) {
    const EndCase c = GetParam();
    StartMove(c.frames);
    int frames = 0;
    // The cap of 2000 makes a move that is never reported fail at the ASSERT below and not hang.
    for (; frames < 2000 && !Reported(); ++frames) {
        // The skip comes before the frame is run, so a value of 60 means that 60 frames have
        // already played.
        if (frames == c.skipAfterFrames) GameVideoPlayer::StopGamePlayer();
        runner.RunFrame();
    }
    ASSERT_TRUE(Reported());
    EXPECT_NEAR(frames, c.expectedFrames, 2);
}

// The later of two moments wins. 98 % of 60 or 150 frames is about 59 or 147, so both wait for
// 180. A 600-frame clip skipped at 60 also waits for 180, but skipped at 300 it is past the three
// seconds and is reported at once.
INSTANTIATE_TEST_SUITE_P(Clips, GameVideoEndTest,
                         ::testing::Values(EndCase{60, -1, 180}, EndCase{150, -1, 180},
                                           EndCase{600, -1, 588}, EndCase{600, 60, 180},
                                           EndCase{600, 300, 300}));

TEST_F(GameVideoPlayerTest, SkipJumpsTheMoveToItsEndAndSilencesIt) {
    StartMove(600);
    runner.RunFrames(10);
    GameVideoPlayer::StopGamePlayer();
    // The clip's full length lies beyond the 98 % mark, so the end check needs no separate sign of
    // a skip.
    EXPECT_EQ(gamePlayer->frame(), 600);
    EXPECT_FALSE(gameSound->isPlaying());
}

TEST_F(GameVideoPlayerTest, PauseAndResumeTouchOnlyThePlayerThatWasPlaying) {
    // During a move: the loop is held, the game player plays.
    video->PlayLoopVideo(MakeClip("idle", 1000), true);
    runner.RunFrames(3);
    video->PauseLoopVideo();
    StartMove(600);
    GameVideoPlayer::PauseAllPlayers();
    EXPECT_FALSE(gamePlayer->isPlaying());
    // lastLoop records which player the pause stopped: false for the game player, true for the
    // loop. The resume relies on it.
    EXPECT_FALSE(video->lastLoop);
    GameVideoPlayer::ResumeAllPlayers();
    EXPECT_TRUE(gamePlayer->isPlaying());
    EXPECT_FALSE(loopPlayer->isPlaying());

    // Between moves: only the loop plays.
    video->ClearGameVideo();
    video->ResumeLoopVideo();
    ASSERT_TRUE(loopPlayer->isPlaying());
    GameVideoPlayer::PauseAllPlayers();
    EXPECT_FALSE(loopPlayer->isPlaying());
    EXPECT_TRUE(video->lastLoop);
    GameVideoPlayer::ResumeAllPlayers();
    EXPECT_TRUE(loopPlayer->isPlaying());

    // Neither plays: the pause changes nothing, the resume plays the previous pause's player.
    video->PauseLoopVideo();
    GameVideoPlayer::PauseAllPlayers();
    // With nothing to stop, the pause keeps the value from the pause before.
    EXPECT_TRUE(video->lastLoop);
    GameVideoPlayer::ResumeAllPlayers();
    EXPECT_TRUE(loopPlayer->isPlaying());
    EXPECT_FALSE(gamePlayer->isPlaying());
}

TEST_F(GameVideoPlayerTest, ResumeWithoutAnyPauseBeforePlaysTheGamePlayer) {
    StartMove(600);
    // Pausing the player directly bypasses PauseAllPlayers, so no player has been recorded when
    // the resume comes.
    gamePlayer->Pause();
    GameVideoPlayer::PauseAllPlayers();  // nothing plays: nothing changes
    GameVideoPlayer::ResumeAllPlayers();
    EXPECT_TRUE(gamePlayer->isPlaying());
}

TEST_F(GameVideoPlayerTest, FinalVideoPlaysOnceThenTheFinalWindowOpens) {
    for (int index : {GameVideoPlayer::defeatVideo, GameVideoPlayer::winVideo}) {
        SCOPED_TRACE(index);
        // The first round leaves the window open, and the wait below would then end immediately.
        screen->finalWindowTr->gameObject().SetActive(false);
        video->PlayLoopVideo(MakeClip("idle", 100), true);
        // Stops short of the restart at frame 98, so the idle loop's watcher is still waiting when
        // the final video takes the player over.
        runner.RunFrames(90);
        StartMove(600);
        video->PlayFinalVideo(index);
        EXPECT_EQ(gamePlayer->clip(), nullptr);
        EXPECT_EQ(loopPlayer->clip(), loopClips[static_cast<std::size_t>(index)]);
        std::int64_t highest = 0;
        bool restarted = false;
        const int frames = FramesUntil(
            [&] {
                // A frame below the highest one seen can only come from a jump back, which a final
                // video must not make.
                if (loopPlayer->frame() < highest) restarted = true;
                highest = std::max(highest, loopPlayer->frame());
                return screen->finalWindowTr->gameObject().activeSelf();
            },
            400);
        // The final clips are 120 frames long, and the window opens about one frame after the
        // last.
        EXPECT_NEAR(frames, 121, 3);
        EXPECT_FALSE(restarted);
        EXPECT_EQ(loopPlayer->frame(), 120);
    }
}

TEST_F(GameVideoPlayerTest, SkippingTheOpeningStartsLoopOneAndTheGame) {
    GameVideoPlayer::SetupVideos({"101"}, {MakeClip("move", 60)}, loopClips);
    ASSERT_GE(FramesUntil([&] { return loopPlayer->isPlaying(); }, 10), 0);
    EXPECT_EQ(loopPlayer->clip(), loopClips[0]);
    runner.RunFrames(10);

    UIGameManager::_SkipFirstVideo();
    // The game starts only after a fade, so more than 30 frames must pass after the skip.
    ASSERT_GT(FramesUntil([] { return GameManager::isStarted(); }, 200), 30);
    EXPECT_TRUE(GameVideoPlayer::isSkipFirst);
    EXPECT_EQ(loopPlayer->clip(), loopClips[1]);
    EXPECT_TRUE(loopPlayer->isPlaying());
    EXPECT_FALSE(screen->skipButton->activeSelf());
    EXPECT_TRUE(screen->menuButton->activeSelf());
    EXPECT_TRUE(screen->scorePanel->activeSelf());
    // The black overlay fades out over loop 1, whose watcher restarts it near its end.
    EXPECT_GT(FramesUntil([&] { return !black->gameObject()->activeSelf(); }, 100), 0);
    EXPECT_GT(FramesUntil([&] { return transition->gameObject()->activeSelf(); }, 200), 0);

    GameVideoPlayer::StaticClear();
    // The flag is static and keeps its value until StaticClear resets it.
    EXPECT_FALSE(GameVideoPlayer::isSkipFirst);
}

TEST_F(GameVideoPlayerTest, OpeningThatEndsByItselfLeadsIntoTheGame) {
    GameVideoPlayer::SetupVideos({}, {}, loopClips);
    // Nobody skips here, so the opening's 120 frames have to run out first.
    ASSERT_GT(FramesUntil([] { return GameManager::isStarted(); }, 400), 120);
    EXPECT_EQ(loopPlayer->clip(), loopClips[1]);
    EXPECT_TRUE(GameVideoPlayer::isSkipFirst);
}

TEST_F(GameVideoPlayerTest, PresentMoveClipsPairWithTheKeysInOrder) {
    const VideoClipRef a = MakeClip("a", 10), b = MakeClip("b", 10);
    // An empty clip is passed over without using up a key: b moves up to "102", and "103" is left
    // without a clip.
    GameVideoPlayer::SetupVideos({"101", "102", "103"}, {a, nullptr, b}, loopClips);
    EXPECT_EQ(video->videoClips.size(), 2u);
    EXPECT_EQ(video->videoClips["101"], a);
    EXPECT_EQ(video->videoClips["102"], b);
}

// A clip shorter than the indicators' animation waits for it before the result check starts;
// a long one is reported at its own 98 %.
class GameVideoIndicatorTest : public GameVideoPlayerTest,
                               public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(GameVideoIndicatorTest, MoveIsReportedOnlyAfterTheIndicatorsFinished) {
    auto loaded = IndicatorLayout::Load();
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    RectTransform::Of(canvas)->SetSizeDelta({1920, 1080});
    ProgressBar* bar = IndicatorPanel::Build(canvas, loaded.Value());
    screen->progressBar = Ref<ProgressBar>(bar);
    runner.RunFrame();
    bar->SetupScoreSlider(100);
    bar->SetupAngerSlider(100);
    bar->gameObject()->SetActive(true);

    const std::int64_t frames = GetParam();
    StartMove(frames);
    bar->UpdateScore(0.5f, 3);  // a stamina drain of 0.5 takes 1000 frames
    ASSERT_TRUE(bar->IsScoreTransferRunning());
    bool reportedDuringTransfer = false;
    const int ran = FramesUntil(
        [&] {
            // Looks at both states in the same frame, since after the wait the transfer may be
            // over and an early report would go unseen.
            if (Reported() && bar->IsScoreTransferRunning()) reportedDuringTransfer = true;
            return Reported();
        },
        8000);
    // Holds for both clips: the short one has to wait for the 1000-frame drain, the long one takes
    // longer by itself.
    EXPECT_GT(ran, 1000);
    EXPECT_FALSE(reportedDuringTransfer);
    // 98 % of 6000 is 5880, long after the drain has ended, so the indicators add no delay.
    if (frames == 6000) {
        EXPECT_NEAR(ran, 5880, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, GameVideoIndicatorTest, ::testing::Values(60, 6000));

}  // namespace
}  // namespace velmora::testing
