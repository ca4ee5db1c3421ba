/*
 * Routes the menu's static video calls to one registered component: OnCreate registers it and
 * finds its player, and Player resolves both afresh for the calls that follow.
 */
#include "shell/MenuVideoPlayer.h"

#include "platform/core/Engine.h"
#include "platform/media/VideoPlayer.h"

namespace velmora {

void MenuVideoPlayer::OnCreate() {
    // An instance that RegisterSingle turns down stops here, leaving its own vSource unset.
    if (!RegisterSingle(single, this)) return;
    vSource = gameObject()->GetComponent<VideoPlayer>();
}

VideoPlayer* MenuVideoPlayer::Player() {
    return single ? single->vSource.get() : nullptr;
}

void MenuVideoPlayer::PrepareVideo(const VideoClipRef& clip) {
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

}  // namespace velmora
