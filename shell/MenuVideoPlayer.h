#pragma once
// The menu's background video player: a thin wrapper over the video player on the same object
// that tells the menu controller when the background runs, so the menu is revealed only over
// a playing video. The static operations act on the registered instance; without one (or
// without a player) they do nothing and the queries read false.
//
// Main thread only.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/media/VideoClip.h"

namespace velmora {

class VideoPlayer;

class MenuVideoPlayer : public Component {
public:
    static inline Ref<MenuVideoPlayer> single;

    // The player on the same object, found on creation.
    Ref<VideoPlayer> vSource;

    // Sets the clip and starts preparing it.
    static void PrepareVideo(const VideoClipRef& clip);
    static void PlayVideo();
    static bool IsPlayerPrepared();
    static bool IsPlayerPlaying();

protected:
    void OnCreate() override;

private:
    static VideoPlayer* Player();
};

}  // namespace velmora
