#pragma once
// The video sequencer of the game scene. Two players take turns on one screen image:
// - the loop player plays the opening video, the idle loops between moves and the final video;
//   an idle loop never shows its last 2 %: its watcher restarts it from frame 1 behind a short
//   fade of the transition overlay;
// - the game player plays each move's video, chosen by the move's combination key, and reports
//   the move's end at 98 % of its frames, never earlier than 3 s after it started.
// The game screen decides when to switch (behind the black overlay); the rules decide which
// loop follows a move and which final video ends the game. The screen drives it as a
// GameScreenVideo; the rules reach its static pause, resume and skip through their callouts
// (GameManager::pauseAllPlayers, resumeAllPlayers, stopGamePlayer; PresentationCallouts).
//
// A clip that cannot be played (the decoder reports a fault, or it is not ready within
// prepareTimeoutSeconds of real time) is reported once and given up for the rest of the game:
// the waits of the sequence go on without it, so the game stays playable without its picture.
//
// Loop-player clips by index (GameScreenVideo): 0 opening, 1 first idle loop, 2..4 idle loops by
// the laughter total's share of the goal, 5 final video of a defeat, 6 final video of a win.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gameplay/GameScreenPresentation.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/media/VideoClip.h"

namespace velmora {

class AudioSource;
class RawImage;
class VideoOutput;
class VideoPlayer;

class GameVideoPlayer : public Component, public GameScreenVideo {
public:
    static inline ProcessWide<Ref<GameVideoPlayer>> single;
    // The opening video has been left (skipped or ended).
    static inline ProcessWide<bool> isSkipFirst{false};

    // The share of a clip's frames at which a loop restarts and a move is reported as ended.
    static constexpr double endFraction = 0.98;
    // A move's end is never reported earlier than this many seconds of game time after it began.
    static constexpr float minimumMoveSeconds = 3.0f;
    // Real seconds a clip may take to become ready before it is given up.
    static constexpr double prepareTimeoutSeconds = 10.0;

    // names: the combination keys; videos: the move clips in the same order (a missing clip
    // takes no name: the i-th present clip goes with the i-th key); loopVideo: the loop-player
    // clips by index. Then plays the opening video once and watches for its end.
    static void SetupVideos(const std::vector<std::string>& names,
                            const std::vector<VideoClipRef>& videos,
                            const std::vector<VideoClipRef>& loopVideo);
    // The opening has been left: the game starts.
    void SkipFirstVideo() override;
    // Gives the game player the move's clip and prepares it.
    void PrepareGameVideo(const std::string& combination) override;
    // Starts the prepared move video and the watch that reports its end.
    void PlayGameVideo() override;
    void PlayLoopVideo(int index, bool isLoop) override;
    void PlayLoopVideo(const VideoClipRef& vClip, bool isLoop);
    void PauseLoopVideo() override;
    void ResumeLoopVideo();
    bool isPreparedVSource() const override;
    bool isPreparedVLoopSource() const;
    // Whether the player's clip has been given up (none set, a fault, no picture in time);
    // reports a newly given-up clip once.
    bool isFailedVSource();
    bool isFailedVLoopSource();
    // Prepared or given up: a sequence waiting on the player goes on.
    bool isSettledVSource() override { return isPreparedVSource() || isFailedVSource(); }
    bool isSettledVLoopSource() override {
        return isPreparedVLoopSource() || isFailedVLoopSource();
    }
    // Whether the game player is playing.
    static bool isPlaying();
    // The game player's clip becomes none.
    void ClearGameVideo() override;
    // Plays loop clip `index` (defeatVideo or winVideo) once; the final window follows its end.
    void PlayFinalVideo(int index) override;
    // Pauses whichever player is playing (the game player first) and remembers it.
    static void PauseAllPlayers();
    // Plays the player the last pause stopped.
    static void ResumeAllPlayers();
    // Jumps the move's video to its end and silences it.
    static void StopGamePlayer();
    static void StaticClear();

    std::map<std::string, VideoClipRef> videoClips;
    std::vector<VideoClipRef> loopVideoClips;

    // Scene data: the game player, the loop player, their sound outputs and the screen image.
    Ref<VideoPlayer> vSource;
    Ref<VideoPlayer> vLoopSource;
    Ref<AudioSource> aSource;
    Ref<AudioSource> aLoopSource;
    Ref<RawImage> renderTexture;
    // The picture the screen image shows: the output of the player started last.
    std::shared_ptr<VideoOutput> renderPicture;

    // Which player the last pause stopped: true the loop player, false the game player.
    bool lastLoop = false;
    // Generation of the loop watcher; a running watcher ends as soon as it changes.
    int loopIndex = 0;
    // The loop player has been paused on purpose (a move, a window); the watcher then restarts
    // it without playing it.
    bool loopHeld = false;
    // The clips given up in this game, never handed to a player again.
    std::set<const VideoClip*> badClips;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void ReportFault(const VideoPlayer* player);
    // When a player's current clip was first waited for, for the bound on its preparation.
    struct PrepareWatch {
        const VideoClip* clip = nullptr;
        double since = 0;
    };

    bool GivenUp(VideoPlayer* player, PrepareWatch& watch);
    void GiveUp(const VideoClip& clip, const std::string& reason);
    bool IsBad(const VideoClipRef& clip) const;
    // Whether `frame` has reached endFraction of `frameCount`.
    static bool NearEnd(std::int64_t frame, std::int64_t frameCount);
    void ShowPicture(VideoPlayer& player);
    // Whether the indicators are still showing the current move.
    static bool ScoreTransferRunning();
    Task FirstVideoEnd();
    Task WaitForVSourcePrepare();
    Task WaitForVLoopSourcePrepare();
    Task WaitForPlaying();
    // Parameter by value: a frame task outlives its caller's arguments.
    Task HoldLoopPictureOnFault(VideoClipRef moveClip);
    Task BlackTransition();
    Task WaitForEnd();

    PrepareWatch gameWatch;
    PrepareWatch loopWatch;
};

}  // namespace velmora
