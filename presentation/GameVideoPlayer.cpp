#include "presentation/GameVideoPlayer.h"

#include "platform/core/Engine.h"

namespace velmora {

void GameVideoPlayer::OnCreate() { RegisterSingle(single, this); }

void GameVideoPlayer::SetupVideos(const std::vector<std::string>& names,
                                  const std::vector<VideoClipRef>& videos,
                                  const std::vector<VideoClipRef>& loopVideo) {
    GameVideoPlayer* self = single.get();
    if (self == nullptr) return;
    std::size_t nextName = 0;
    for (const auto& clip : videos) {
        if (!clip) continue;
        if (nextName >= names.size()) break;
        self->videoClips[names[nextName++]] = clip;
    }
    self->loopVideoClips = loopVideo;
}

void GameVideoPlayer::PauseAllPlayers() {
    if (GameVideoPlayer* self = single.get()) ++self->pauseAllCalls;
}

void GameVideoPlayer::ResumeAllPlayers() {
    if (GameVideoPlayer* self = single.get()) ++self->resumeAllCalls;
}

void GameVideoPlayer::StopGamePlayer() {
    if (GameVideoPlayer* self = single.get()) ++self->stopGamePlayerCalls;
}

void GameVideoPlayer::StaticClear() { isSkipFirst = false; }

}  // namespace velmora
