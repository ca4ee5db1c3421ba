// platform/media/VideoPlayer over the headless player: prepare, play, pause, frames and looping.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MediaFixture.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"

namespace velmora::testing {
namespace {

class VideoPlayerTest : public MediaTest {};

struct AdvanceCase {
    const char* name;
    double clipFps;
    double runnerFps;
    float timeScale;
    // GameTime advances by scaled time and RealTime ignores timeScale, which is why the paused
    // RealTime row still reaches frame 22.
    VideoTimeReference clock;
    int frames;             // engine frames run after Play
    std::int64_t expected;  // clip frame reached
};

// Expected frames are floor(frames / runnerFps × scale × clipFps), chosen away from whole
// numbers so that float frame times cannot tip them.
const AdvanceCase advanceCases[] = {
    {"30fps_scale1", 30, 60, 1, VideoTimeReference::GameTime, 45, 22},        // 22.5
    {"24fps_scale1", 24, 60, 1, VideoTimeReference::GameTime, 31, 12},        // 12.4
    {"25fps_scale2", 25, 60, 2, VideoTimeReference::GameTime, 31, 25},        // 25.83
    {"60fps_scaleHalf", 60, 60, 0.5f, VideoTimeReference::GameTime, 45, 22},  // 22.5
    {"30fps_runner50", 30, 50, 1, VideoTimeReference::GameTime, 26, 15},      // 15.6
    {"30fps_paused", 30, 60, 0, VideoTimeReference::GameTime, 60, 0},
    {"30fps_realtime_scaleHalf", 30, 60, 0.5f, VideoTimeReference::RealTime, 45, 22},
    {"30fps_realtime_paused", 30, 60, 0, VideoTimeReference::RealTime, 45, 22},
};

TEST_F(VideoPlayerTest, FramesFollowTheClockAtEveryRateAndScale) {
    for (const AdvanceCase& c : advanceCases) {
        SCOPED_TRACE(c.name);
        runner.SetFramesPerSecond(c.runnerFps);
        Time::SetTimeScale(c.timeScale);
        VideoPlayer* player = MakePlayer(c.name);
        player->SetTimeReference(c.clock);
        player->SetClip(Clip(c.name, 1000, c.clipFps));
        player->Prepare();
        // One row has a time scale of 0 and must still get past this point, so preparing can't
        // depend on game time moving.
        RunUntilPrepared(player);
        player->Play();
        runner.RunFrames(c.frames);
        EXPECT_EQ(player->frame(), c.expected);
        EXPECT_TRUE(player->isPlaying());
        EXPECT_EQ(player->targetTexture()->frame().frameIndex, c.expected);
        // For 45 frames at 60 a second and half scale, GameTime expects 0.375 s and RealTime 0.75
        // s. The tolerance leaves room for float frame times adding up.
        EXPECT_NEAR(player->time(),
                    static_cast<double>(c.frames) / c.runnerFps *
                        (c.clock == VideoTimeReference::GameTime ? c.timeScale : 1),
                    1e-3);
    }
}

TEST_F(VideoPlayerTest, PlaybackSpeedScalesTheAdvance) {
    VideoPlayer* player = MakePlayer("speed");
    player->SetClip(Clip("speed", 1000, 30));
    player->SetPlaybackSpeed(1.5f);
    player->Prepare();
    RunUntilPrepared(player);
    player->Play();
    runner.RunFrames(45);  // 0.75 s × 30 × 1.5 = 33.75
    EXPECT_EQ(player->frame(), 33);

    // Speed 0 holds the frame but is not a pause: the player still reports that it is playing.
    player->SetPlaybackSpeed(0);
    runner.RunFrames(10);
    EXPECT_EQ(player->frame(), 33);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, PrepareTakesFramesAndReportsOnce) {
    VideoPlayer* player = MakePlayer("prep");
    // The cast is unchecked, so it relies on the fixture's players having a SimulatedVideoBackend.
    // The count is set before Prepare(), and the third RunFrame below completes it.
    static_cast<SimulatedVideoBackend&>(player->backend()).SetPrepareFrames(3);
    int completed = 0;
    player->prepareCompleted.Add([&](VideoPlayer&) { ++completed; });
    player->SetClip(Clip("prep", 90, 30));

    EXPECT_FALSE(player->isPrepared());
    player->Prepare();
    EXPECT_FALSE(player->isPrepared()) << "preparing is never at once";
    runner.RunFrame();  // first-frame callbacks; the player advances in this frame too
    runner.RunFrame();
    EXPECT_FALSE(player->isPrepared());
    runner.RunFrame();
    EXPECT_TRUE(player->isPrepared());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->targetTexture()->frame().frameIndex, 0) << "the first picture shows";
    EXPECT_EQ(player->targetTexture()->frame().clipName, "prep");

    // A second Prepare() must not fire prepareCompleted again, or handlers that start playback
    // from it would run twice.
    player->Prepare();  // already prepared: nothing
    runner.RunFrames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(player->frame(), 0);
}

TEST_F(VideoPlayerTest, PrepareWithoutAClipDoesNothing) {
    VideoPlayer* player = MakePlayer("empty");
    player->Prepare();
    player->Play();
    runner.RunFrames(3);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), 0);
    // Without a clip the count and length read as 0, so code dividing by either must check first.
    EXPECT_EQ(player->frameCount(), 0);
    EXPECT_EQ(player->length(), 0);
}

TEST_F(VideoPlayerTest, PlayOnAPreparedClipIsImmediate) {
    VideoPlayer* player = MakePlayer("now");
    player->SetClip(Clip("now", 90, 30));
    player->Prepare();
    RunUntilPrepared(player);
    player->Play();
    EXPECT_TRUE(player->isPlaying()) << "waits on isPlaying() right after Play() rely on this";
}

TEST_F(VideoPlayerTest, PlayBeforePrepareWaitsThenPlays) {
    VideoPlayer* player = MakePlayer("later");
    player->SetClip(Clip("later", 90, 30));
    // Play() begins preparing by itself and is remembered until the clip is ready; no Prepare()
    // call is needed.
    player->Play();
    EXPECT_FALSE(player->isPlaying());
    runner.RunFrame();
    EXPECT_TRUE(player->isPrepared());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frame(), 0) << "the frame that prepares does not also advance";
    runner.RunFrames(30);  // 0.5 s
    EXPECT_EQ(player->frame(), 15);
}

TEST_F(VideoPlayerTest, PauseBeforePreparedCancelsTheWaitingPlay) {
    VideoPlayer* player = MakePlayer("cancel");
    player->SetClip(Clip("cancel", 90, 30));
    player->Play();
    // Pause() withdraws only the waiting play. Preparing goes on, so the clip ends up prepared but
    // not playing.
    player->Pause();
    runner.RunFrames(5);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, PauseAndResumeKeepTheFrame) {
    VideoPlayer* player = MakePlayer("pause");
    player->SetClip(Clip("pause", 300, 30));
    player->Prepare();
    RunUntilPrepared(player);
    player->Play();
    runner.RunFrames(21);  // 10.5 frames
    ASSERT_EQ(player->frame(), 10);

    player->Pause();
    EXPECT_FALSE(player->isPlaying());
    // The serial shows whether a picture was delivered at all; an unchanged frame index alone
    // would miss the same picture being sent again and again.
    std::uint64_t serial = player->targetTexture()->serial();
    runner.RunFrames(60);
    EXPECT_EQ(player->frame(), 10);
    EXPECT_EQ(player->targetTexture()->serial(), serial) << "no new picture while paused";

    player->Prepare();  // a paused clip stays prepared and keeps its frame
    runner.RunFrame();
    EXPECT_TRUE(player->isPrepared());
    EXPECT_EQ(player->frame(), 10);

    player->Play();
    EXPECT_TRUE(player->isPlaying());
    // The half frame reached before the pause is kept: 10.5 + 10 = 20.5 reads as 20. Resuming from
    // the whole frame 10 would also give 20, so this line alone does not prove the fraction
    // survives.
    runner.RunFrames(20);  // 10.5 + 10 frames
    EXPECT_EQ(player->frame(), 20);
}

TEST_F(VideoPlayerTest, StopGoesBackToTheStartAndForgetsPreparation) {
    VideoPlayer* player = MakePlayer("stop");
    player->SetClip(Clip("stop", 300, 30));
    player->Play();
    runner.RunFrames(20);
    ASSERT_GT(player->frame(), 0);
    // Unlike Pause(), Stop() drops both the position and the preparation, so the clip has to be
    // prepared again before it can play.
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->frame(), 0);
}

TEST_F(VideoPlayerTest, NonLoopingClipStopsAtItsEnd) {
    VideoPlayer* player = MakePlayer("once");
    std::vector<std::string> events;
    // Recording isPlaying() inside the handler fixes the order: the player has already stopped
    // when a non-looping clip reports its end.
    player->loopPointReached.Add(
        [&](VideoPlayer& p) { events.push_back("end playing=" + std::to_string(p.isPlaying())); });
    player->SetClip(Clip("once", 10, 30));
    player->Prepare();
    RunUntilPrepared(player);
    player->Play();
    runner.RunFrames(19);  // 9.5 frames
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frame(), 9);
    runner.RunFrame();  // 10 frames: the end
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), 10) << "the end reads as the frame count";
    EXPECT_TRUE(player->isPrepared());
    EXPECT_EQ(player->targetTexture()->frame().frameIndex, 9) << "the last picture stays";
    runner.RunFrames(30);
    // Thirty more engine frames at the end add no second event; the end is reported once per run
    // through the clip.
    EXPECT_EQ(events, std::vector<std::string>{"end playing=0"});

    // Playing from the end rewinds at once, before any engine frame runs. Ten engine frames then
    // cover 10 / 60 × 30 = 5 clip frames.
    player->Play();  // from the end: starts again
    EXPECT_EQ(player->frame(), 0);
    runner.RunFrames(10);
    EXPECT_EQ(player->frame(), 5);
}

TEST_F(VideoPlayerTest, LoopingClipWrapsAndReportsEachEnd) {
    VideoPlayer* player = MakePlayer("loop");
    int ends = 0;
    player->loopPointReached.Add([&](VideoPlayer&) { ++ends; });
    player->SetLooping(true);
    player->SetClip(Clip("loop", 10, 30));  // the setting outlives the clip change
    EXPECT_TRUE(player->isLooping());
    player->Prepare();
    RunUntilPrepared(player);
    player->Play();
    // Two passes of 10 frames leave 2.5 of the 22.5. The fraction carries over each wrap, so
    // looping does not drift against the clock.
    runner.RunFrames(45);  // 22.5 frames: two ends, then frame 2
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(player->frame(), 2);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, LongFrameOverSeveralLoopsReportsEveryEnd) {
    runner.SetFramesPerSecond(4);  // 0.25 s frames over a 0.1 s clip
    VideoPlayer* player = MakePlayer("fast");
    int ends = 0;
    player->loopPointReached.Add([&](VideoPlayer&) { ++ends; });
    player->SetLooping(true);
    player->SetClip(Clip("fast", 3, 30));
    player->Play();
    runner.RunFrame();  // prepares
    // One engine frame moves 0.25 × 30 = 7.5 clip frames. Two lengths of 3 come off, leaving 1.5,
    // so the event fires twice within a single frame and the position reads 1.
    runner.RunFrame();  // 7.5 frames of a 3-frame clip
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(player->frame(), 1);
}

TEST_F(VideoPlayerTest, EventsFireOnceEachInOrder) {
    VideoPlayer* player = MakePlayer("order");
    std::vector<std::string> events;
    player->prepareCompleted.Add([&](VideoPlayer&) { events.push_back("prepared"); });
    player->started.Add([&](VideoPlayer&) { events.push_back("started"); });
    player->loopPointReached.Add([&](VideoPlayer&) { events.push_back("end"); });
    player->frameReady.Add([&](VideoPlayer& p) {
        // Each picture lasts two engine frames at these rates but is reported once. Reaching the
        // end adds no "frame3", since the position of 3 has no picture of its own.
        events.push_back("frame" + std::to_string(p.targetTexture()->frame().frameIndex));
    });
    player->errorReceived.Add([&](VideoPlayer&) { events.push_back("error"); });
    player->SetClip(Clip("order", 3, 30));
    player->Play();
    // One engine frame prepares and six play the clip; the rest show that nothing more fires after
    // the end.
    runner.RunFrames(20);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started", "frame0", "frame1", "frame2",
                                                "end"}));
}

TEST_F(VideoPlayerTest, HandlerMayChangeTheClip) {
    VideoPlayer* player = MakePlayer("chain");
    VideoClipRef second = Clip("second", 6, 30);
    player->loopPointReached.Add([&](VideoPlayer& p) {
        // The handler stays attached across the clip change, so it also hears the second clip end.
        // Without this check SetClip would keep the same clip, Play() would rewind it, and it
        // would never stop.
        if (p.clip() != second) {
            p.SetClip(second);
            p.Play();
        }
    });
    player->SetClip(Clip("first", 3, 30));
    player->Play();
    // Preparing takes one frame and 3 clip frames take six, so the end falls in the seventh; the
    // eighth is left for the second clip to prepare.
    runner.RunFrames(8);  // prepare, 3 frames in 6 engine frames, end
    EXPECT_EQ(player->clip(), second);
    runner.RunFrames(30);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), 6);
    EXPECT_EQ(player->targetTexture()->frame().clipName, "second");
}

// Waits as the game's final-video watch does, noting the frames it resumes in.
Task PlayToTheEnd(VideoPlayer* player, std::vector<std::uint64_t>* seen, bool* playingAtOnce) {
    // The task reports through pointers to its caller's locals, so those and the player must
    // outlive it.
    co_await WaitUntil([player] { return player->isPrepared(); });
    seen->push_back(Time::FrameCount());
    player->Play();
    *playingAtOnce = player->isPlaying();
    // Already true when Play() took effect at once, as it does on a prepared clip; if isPlaying()
    // lagged behind, the wait below would finish before the video had begun.
    co_await WaitUntil([player] { return player->isPlaying(); });
    co_await WaitWhile([player] { return player->isPlaying(); });
    seen->push_back(Time::FrameCount());
}

// Frame tasks run after the players in each frame, so a task waiting for "prepared" or for
// "no longer playing" resumes in the very frame the player reports it.
TEST_F(VideoPlayerTest, WaitingTasksResumeInTheFrameOfTheChange) {
    VideoPlayer* player = MakePlayer("final");
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::uint64_t preparedFrame = 0;
    std::uint64_t endFrame = 0;
    player->prepareCompleted.Add([&](VideoPlayer&) { preparedFrame = Time::FrameCount(); });
    player->loopPointReached.Add([&](VideoPlayer&) { endFrame = Time::FrameCount(); });
    std::vector<std::uint64_t> seen;
    bool playingAtOnce = false;
    player->SetClip(Clip("final", 6, 30));
    player->Prepare();
    TaskHandle watch = host->StartCoroutine(PlayToTheEnd(player, &seen, &playingAtOnce));
    // The limit of 100 frames turns a wait that never ends into a failed test instead of a hang.
    ASSERT_TRUE(runner.RunUntil([&] { return watch.IsDone(); }, 100));
    EXPECT_TRUE(playingAtOnce);
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{preparedFrame, endFrame}));
    // The task calls Play() after the players have run in the prepared frame, so the first advance
    // falls in the next one. 6 / 30 × 60 = 12 frames later the end is reported.
    EXPECT_EQ(endFrame - preparedFrame, 12u) << "6 frames at 30 fps on a 60 fps clock";
}

TEST_F(VideoPlayerTest, SetFrameClampsAndWorksInEveryState) {
    VideoPlayer* player = MakePlayer("seek");
    player->SetClip(Clip("seek", 100, 30));
    player->SetFrame(40);  // before preparing
    EXPECT_EQ(player->frame(), 40);
    player->SetFrame(-5);
    EXPECT_EQ(player->frame(), 0);
    // The upper limit is the frame count, not the last picture: 100 is a legal position meaning
    // the end, while the pictures run from 0 to 99.
    player->SetFrame(500);
    EXPECT_EQ(player->frame(), 100);

    player->SetFrame(50);
    player->Prepare();
    RunUntilPrepared(player);
    EXPECT_EQ(player->frame(), 50) << "preparing keeps the frame sought";
    EXPECT_EQ(player->targetTexture()->frame().frameIndex, 50);

    // The position changes within the call, but the picture is checked after a frame has run. Code
    // that reads the texture straight after a seek should not count on the new picture.
    player->SetTime(2.0);  // frame 60 at 30 fps
    EXPECT_EQ(player->frame(), 60);
    runner.RunFrame();
    EXPECT_EQ(player->targetTexture()->frame().frameIndex, 60) << "paused: the picture follows";
}

// The loop watcher's restart: at 98% the loop video jumps to frame 1 and plays on, whether or
// not it ran into its end meanwhile.
TEST_F(VideoPlayerTest, RestartFromFrameOneAfterTheEnd) {
    VideoPlayer* player = MakePlayer("idle");
    player->SetClip(Clip("idle", 100, 30));
    player->Play();
    ASSERT_TRUE(runner.RunUntil([&] { return player->frame() >= 98; }, 1000));
    // Ten engine frames are five clip frames, enough to carry 98 past 100 and stop the clip.
    runner.RunFrames(10);  // a fade's worth: the end passes
    ASSERT_FALSE(player->isPlaying());

    // The seek must come before Play(): played from the end, the clip would rewind to 0 instead of
    // going on from frame 1.
    player->SetFrame(1);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frame(), 1) << "a clip sought back from its end does not restart at 0";
    // Two engine frames are one clip frame, from 1 to 2.
    runner.RunFrames(2);
    EXPECT_EQ(player->frame(), 2);
}

// Jumping a playing move video to its end: the next frame reports the end and stops.
TEST_F(VideoPlayerTest, JumpToTheEndWhilePlayingEndsTheClip) {
    VideoPlayer* player = MakePlayer("move");
    int ends = 0;
    player->loopPointReached.Add([&](VideoPlayer&) { ++ends; });
    player->SetClip(Clip("move", 300, 30));
    player->Play();
    runner.RunFrames(10);
    // frameCount() is one past the last picture. The position reads 300 at once, and the end event
    // and the stop are checked after the next frame.
    player->SetFrame(player->frameCount());
    EXPECT_EQ(player->frame(), 300);
    runner.RunFrame();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), 300);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, ChangingTheClipResetsButTheSameClipKeepsState) {
    VideoPlayer* player = MakePlayer("swap");
    VideoClipRef first = Clip("first", 100, 30);
    player->SetClip(first);
    player->Play();
    runner.RunFrames(20);
    ASSERT_TRUE(player->isPlaying());
    // One of the 20 engine frames prepares and 19 advance 9.5 clip frames, so this holds 9;
    // setting the same clip again must not lose it.
    std::int64_t reached = player->frame();

    player->SetClip(first);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frame(), reached);

    player->SetClip(Clip("second", 50, 25));
    EXPECT_FALSE(player->isPlaying()) << "the change stops the old clip at once";
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->frame(), 0);
    // The count and length come from the new clip before it is prepared: 50 frames at 25 a second
    // are 2 s.
    EXPECT_EQ(player->frameCount(), 50);
    EXPECT_DOUBLE_EQ(player->length(), 2.0);

    player->SetClip(nullptr);
    EXPECT_EQ(player->targetTexture()->frame().frameIndex, -1) << "no clip, no picture";
    EXPECT_EQ(player->frameCount(), 0);
}

TEST_F(VideoPlayerTest, OutputIsOneObjectForThePlayersLife) {
    VideoPlayer* player = MakePlayer("out");
    // Taken before any clip is set. Whoever shows the video may fetch the texture once and keep
    // it, because clip changes alter its contents and not the object.
    auto output = player->targetTexture();
    player->SetClip(Clip("a", 10, 30));
    player->Play();
    runner.RunFrames(3);
    player->SetClip(Clip("b", 10, 30));
    player->Play();
    runner.RunFrames(3);
    EXPECT_EQ(player->targetTexture(), output);
    EXPECT_EQ(output->frame().clipName, "b");
}

TEST_F(VideoPlayerTest, HidingThePlayerPausesIt) {
    VideoPlayer* player = MakePlayer("hidden");
    player->SetClip(Clip("hidden", 300, 30));
    player->Play();
    runner.RunFrames(10);
    ASSERT_TRUE(player->isPlaying());
    player->gameObject()->SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    std::int64_t held = player->frame();
    // Showing the object again does not resume playback; the player stays paused at the held frame
    // until Play() is called.
    player->gameObject()->SetActive(true);
    runner.RunFrames(10);
    EXPECT_EQ(player->frame(), held);
    player->Play();
    runner.RunFrames(2);
    // The pause keeps the fraction too: 9 advancing frames gave 4.5, and two more give 5.5, one
    // whole frame further.
    EXPECT_EQ(player->frame(), held + 1);
}

TEST_F(VideoPlayerTest, InstalledFactoryMakesTheBackend) {
    int made = 0;
    VideoPlayer::BackendFactory previous =
        VideoPlayer::SetBackendFactory([&](VideoPlayer&) -> std::unique_ptr<VideoPlaybackBackend> {
            ++made;
            return std::make_unique<SimulatedVideoBackend>(4);
        });
    VideoPlayer* player = MakePlayer("custom");
    // The player has its backend as soon as it is created, so the factory can be put back right
    // here. It must not stay installed, because its lambda refers to this test's local count.
    VideoPlayer::SetBackendFactory(previous);
    EXPECT_EQ(made, 1);
    player->SetClip(Clip("custom", 10, 30));
    player->Prepare();
    // The backend was built with 4, so three frames leave the clip unprepared and the fourth
    // completes it.
    runner.RunFrames(3);
    EXPECT_FALSE(player->isPrepared());
    runner.RunFrame();
    EXPECT_TRUE(player->isPrepared());

    MakePlayer("default");
    EXPECT_EQ(made, 1) << "the previous factory is back";
}

// Sound of audio track 0 follows the player onto its audio source.
TEST_F(VideoPlayerTest, SoundFollowsThePlayer) {
    VideoPlayer* player = MakePlayer("Video");
    AudioSource* source = MakeSource("VideoSound");
    player->SetTargetAudioSource(source);
    EXPECT_EQ(player->targetAudioSource(), source);
    player->SetClip(Clip("opening", 10, 30));
    player->Play();
    EXPECT_FALSE(source->isPlaying()) << "no sound before the picture";
    runner.RunFrame();
    EXPECT_TRUE(source->isPlaying());
    ASSERT_NE(source->feed(), nullptr);
    EXPECT_EQ(source->feed()->name(), "opening");

    player->Pause();
    EXPECT_TRUE(source->isPaused());
    player->Play();
    EXPECT_TRUE(source->isPlaying());
    // Fifteen clip frames' worth of time for a 10-frame clip, so the end is well passed and must
    // have silenced the source.
    runner.RunFrames(30);  // the clip ends
    EXPECT_FALSE(source->isPlaying());

    player->Play();
    runner.RunFrame();
    player->SetClip(Clip("loop", 10, 30));
    EXPECT_FALSE(source->isPlaying()) << "a new clip silences the old one's sound";
    EXPECT_EQ(source->feed(), nullptr);

    // Pausing and resuming keep the same feed, while playing again after the end hands over a new
    // one. That is why "feed opening" appears twice, each time closed by a stop.
    EXPECT_EQ(journal.Lines("VideoSound"),
              (std::vector<std::string>{"VideoSound feed opening 1", "VideoSound pause opening 1",
                                        "VideoSound unpause opening 1", "VideoSound stop opening 1",
                                        "VideoSound feed opening 1", "VideoSound stop opening 1"}));
}

TEST_F(VideoPlayerTest, StoppedSourceStaysQuietUntilThePlayerPlaysAgain) {
    VideoPlayer* player = MakePlayer("Game");
    AudioSource* source = MakeSource("GameSound");
    player->SetTargetAudioSource(source);
    player->SetClip(Clip("move", 300, 30));
    player->Play();
    runner.RunFrames(5);
    // Stopping the source leaves the player running, and its advancing does not bring the sound
    // back. The next Play() does.
    source->Stop();  // the skip button silences the move
    runner.RunFrames(5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(player->isPlaying());
    player->Pause();
    player->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(VideoPlayerTest, DestroyedSourceIsForgotten) {
    VideoPlayer* player = MakePlayer("p");
    AudioSource* source = MakeSource("s");
    player->SetTargetAudioSource(source);
    player->SetClip(Clip("c", 10, 30));
    player->Play();
    runner.RunFrames(2);
    // The player must let go of the source by itself: nobody calls SetTargetAudioSource(nullptr),
    // and the Pause() and Play() below run with no source at all.
    GameObject::Destroy(source->gameObject());
    runner.RunFrames(2);
    EXPECT_EQ(player->targetAudioSource(), nullptr);
    player->Pause();
    player->Play();
    runner.RunFrames(40);
    EXPECT_FALSE(player->isPlaying());
}

}  // namespace
}  // namespace velmora::testing
