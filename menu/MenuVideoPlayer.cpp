/*
 * Watches the background video by polling and decides when waiting for it ends. PrepareVideo hands
 * over the clip, then CheckGivenUp, run by OnFrame and by each HasGivenUp query, looks for a
 * missing player, a reported fault or a wait that is too long. Once givenUp is set, nothing here
 * clears it.
 */
#include "menu/MenuVideoPlayer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/VideoPlayer.h"

namespace velmora {

void MenuVideoPlayer::OnCreate() {
    if (!RegisterSingle(single, this)) return;
    vSource = gameObject()->GetComponent<VideoPlayer>();
}

void MenuVideoPlayer::OnFrame() {
    CheckGivenUp();
}

VideoPlayer* MenuVideoPlayer::Player() {
    return single ? single->vSource.get() : nullptr;
}

void MenuVideoPlayer::PrepareVideo(const VideoClipRef& clip) {
    if (!clip) {
        GiveUp("The menu's background clip is missing");
        return;
    }
    VideoPlayer* player = Player();
    if (player == nullptr) return;
    player->SetClip(clip);
    player->Prepare();
}

void MenuVideoPlayer::PlayVideo() {
    if (VideoPlayer* player = Player()) player->Play();
}

bool MenuVideoPlayer::IsPlayerPrepared() {
    VideoPlayer* player = Player();
    return player != nullptr && player->isPrepared();
}

bool MenuVideoPlayer::IsPlayerPlaying() {
    VideoPlayer* player = Player();
    return player != nullptr && player->isPlaying();
}

bool MenuVideoPlayer::HasGivenUp() {
    MenuVideoPlayer* self = single.get();
    return self != nullptr && self->CheckGivenUp();
}

void MenuVideoPlayer::GiveUp(const std::string& reason) {
    MenuVideoPlayer* self = single.get();
    // The flag lives in the registered instance and keeps later reasons out of the log; without an
    // instance each call logs.
    if (self != nullptr) {
        if (self->givenUp) return;
        self->givenUp = true;
    }
    // The menu is then shown over the still background.
    Log::Error(reason);
}

bool MenuVideoPlayer::CheckGivenUp() {
    if (givenUp) return true;
    VideoPlayer* player = vSource.get();
    if (player == nullptr) {
        GiveUp("The menu has no background video player");
        return true;
    }
    if (!player->lastError().empty()) {
        GiveUp(player->lastError());
        return true;
    }
    // Nothing asked for yet (the packages still load), or the clip is ready: nothing to bound.
    if (!player->clip() || player->isPrepared()) {
        // Forgetting the clip makes the next wait start a new count, even if the same clip is
        // prepared again.
        watchedClip = nullptr;
        return false;
    }
    const double now = Time::RealtimeSinceStartup();
    // A change of clip restarts the count: one first seen at 100.0 s is given up at the first
    // check from 110.0 s on. The pointer is only compared, never followed, so it need not keep the
    // clip alive.
    if (watchedClip != player->clip().get()) {
        watchedClip = player->clip().get();
        watchedSince = now;
    }
    if (now - watchedSince < prepareTimeoutSeconds) return false;
    GiveUp("Video clip " + player->clip()->name() + ": no picture after " +
           std::to_string(static_cast<int>(prepareTimeoutSeconds)) + " s");
    return true;
}

}  // namespace velmora
