#pragma once
// The menu's background video player: a thin wrapper over the video player on the same object
// that tells the menu controller when the background runs, so the menu is revealed only over
// a playing video, or once the background has been given up: a clip that cannot be played (a
// fault reported, none found, no picture within prepareTimeoutSeconds of real time) is
// reported once and the menu is revealed over the still background instead of staying hidden.
// The static operations act on the registered instance; without one (or without a player)
// they do nothing and the queries read false.
//
// Main thread only.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/media/VideoClip.h"

namespace velmora {

class VideoPlayer;

class MenuVideoPlayer : public Component {
public:
    static inline ProcessWide<Ref<MenuVideoPlayer>> single;

    // Real seconds the background may take to become ready before it is given up.
    static constexpr double prepareTimeoutSeconds = 10.0;

    // The player on the same object, found on creation.
    Ref<VideoPlayer> vSource;

    // Sets the clip and starts preparing it; no clip gives the background up.
    static void PrepareVideo(const VideoClipRef& clip);
    static void PlayVideo();
    static bool IsPlayerPrepared();
    static bool IsPlayerPlaying();
    // Whether the background has been given up (see above); reports it the first time.
    static bool HasGivenUp();
    // Gives the background up for reason (logged once).
    static void GiveUp(const std::string& reason);

protected:
    void OnCreate() override;
    // A fault is reported in the frame it comes, whether or not anyone waits on the player.
    void OnFrame() override;

private:
    static VideoPlayer* Player();
    bool CheckGivenUp();

    bool givenUp = false;
    // The clip being waited for, and since when (real time).
    const VideoClip* watchedClip = nullptr;
    double watchedSince = 0;
};

}  // namespace velmora
