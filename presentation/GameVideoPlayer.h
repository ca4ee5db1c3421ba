#pragma once
// The video sequencer of the game scene: plays the opening, idle loop and final videos on the
// loop player and each move's video on the game player, and reports the end of a move.
//
// Only the operations the rules and the episode set-up call exist so far; they keep the clip
// tables and record the playback requests. The players themselves, the prepare and end
// watches and the loop fades are built with the game screen.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/media/VideoClip.h"

namespace velmora {

class GameVideoPlayer : public Component {
public:
    static inline Ref<GameVideoPlayer> single;
    // The opening video has been left (skipped or ended).
    static inline bool isSkipFirst = false;

    // names: the combination keys; videos: the move clips in the same order (a missing clip
    // takes no name); loopVideo: the loop-player clips by index (0 opening ... 6 final win).
    static void SetupVideos(const std::vector<std::string>& names,
                            const std::vector<VideoClipRef>& videos,
                            const std::vector<VideoClipRef>& loopVideo);
    static void PauseAllPlayers();
    static void ResumeAllPlayers();
    // Jumps the move's video to its end.
    static void StopGamePlayer();
    static void StaticClear();

    std::map<std::string, VideoClipRef> videoClips;
    std::vector<VideoClipRef> loopVideoClips;

    // Requests received so far, until the players are built.
    int pauseAllCalls = 0;
    int resumeAllCalls = 0;
    int stopGamePlayerCalls = 0;

protected:
    void OnCreate() override;
};

}  // namespace velmora
