#include "presentation/GameVideoPlayer.h"

#include "gameplay/GameManager.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/AudioSource.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/RawImage.h"
#include "presentation/BlackScreen.h"
#include "presentation/ProgressBar.h"

namespace velmora {

void GameVideoPlayer::OnCreate() {
    RegisterSingle(single, this);
}

bool GameVideoPlayer::NearEnd(std::int64_t frame, std::int64_t frameCount) {
    // In double precision 100 frames reach the mark at frame 98, as intended; in single
    // precision 0.98f * 100 lies just above 98 and the mark would slip a frame.
    return static_cast<double>(frame) >= static_cast<double>(frameCount) * endFraction;
}

void GameVideoPlayer::SetupVideos(const std::vector<std::string>& names,
                                  const std::vector<VideoClipRef>& videos,
                                  const std::vector<VideoClipRef>& loopVideo) {
    GameVideoPlayer* self = single.get();
    if (self == nullptr) {
        Log::Error("GameVideoPlayer not present in scene");
        return;
    }
    std::size_t nextName = 0;
    for (const auto& clip : videos) {
        if (!clip) continue;
        if (nextName >= names.size()) break;
        self->videoClips[names[nextName++]] = clip;
    }
    self->loopVideoClips = loopVideo;
    self->PlayLoopVideo(openingVideo, false);
    self->StartCoroutine(self->FirstVideoEnd());
}

Task GameVideoPlayer::FirstVideoEnd() {
    co_await WaitUntil([this] { return isPreparedVLoopSource(); });
    co_await WaitWhile([this] { return vLoopSource && vLoopSource->isPlaying() && !isSkipFirst; });
    // The opening ended by itself: leave it as a skip would. A skip changes the clip, which
    // stops the opening before isSkipFirst is set, so the skip sequence may run twice.
    if (!isSkipFirst) UIGameManager::_SkipFirstVideo();
}

void GameVideoPlayer::SkipFirstVideo() {
    isSkipFirst = true;
    GameManager::StartGame(false);
}

void GameVideoPlayer::ShowPicture(VideoPlayer& player) {
    renderPicture = player.targetTexture();
    if (renderTexture) {
        renderTexture->videoSource = renderPicture;
        renderTexture->color = Color::White();
    }
}

void GameVideoPlayer::PlayLoopVideo(int index, bool isLoop) {
    if (index < 0 || static_cast<std::size_t>(index) >= loopVideoClips.size()) {
        Log::Error("Loop video index out of range");
        return;
    }
    PlayLoopVideo(loopVideoClips[static_cast<std::size_t>(index)], isLoop);
}

void GameVideoPlayer::PlayLoopVideo(const VideoClipRef& vClip, bool isLoop) {
    if (!vLoopSource) {
        Log::Error("Loop video player not set");
        return;
    }
    // A clip that does not repeat ends every watcher; a repeating one starts its own below.
    if (!isLoop) ++loopIndex;
    vLoopSource->SetClip(vClip);
    // The watcher repeats idle loops; left to itself the player holds the last frame, which
    // stays hidden behind the fade if the clip runs out during it.
    vLoopSource->SetLooping(false);
    vLoopSource->SetTargetAudioSource(aLoopSource.get());
    vLoopSource->Prepare();
    StartCoroutine(WaitForVLoopSourcePrepare());
    if (isLoop) StartCoroutine(BlackTransition());
}

Task GameVideoPlayer::WaitForVLoopSourcePrepare() {
    co_await WaitUntil([this] { return isPreparedVLoopSource(); });
    if (!vLoopSource) co_return;
    ShowPicture(*vLoopSource);
    loopHeld = false;
    vLoopSource->Play();
}

Task GameVideoPlayer::WaitForVSourcePrepare() {
    co_await WaitUntil([this] { return isPreparedVSource(); });
    if (!vSource) co_return;
    ShowPicture(*vSource);
    vSource->Play();
}

Task GameVideoPlayer::BlackTransition() {
    const int currIndex = ++loopIndex;
    const std::int64_t endFrame = vLoopSource ? vLoopSource->frameCount() : 0;
    while (currIndex == loopIndex && vLoopSource) {
        // A loop paused by a move keeps its frame; the watcher waits until it plays again.
        if (loopHeld || !NearEnd(vLoopSource->frame(), endFrame)) {
            co_await NextFrame();
            continue;
        }
        co_await BlackScreen::ActionTransitionScreen(true);
        if (currIndex != loopIndex || !vLoopSource) co_return;
        vLoopSource->SetFrame(1);
        // A move or a pause may have held the loop during the fade: it then waits at frame 1.
        if (!loopHeld) vLoopSource->Play();
        co_await BlackScreen::ActionTransitionScreen(false);
    }
}

void GameVideoPlayer::PauseLoopVideo() {
    if (!vLoopSource) return;
    loopHeld = true;
    vLoopSource->Pause();
}

void GameVideoPlayer::ResumeLoopVideo() {
    loopHeld = false;
    if (vLoopSource) vLoopSource->Play();
    if (aLoopSource) aLoopSource->Play();
}

void GameVideoPlayer::PrepareGameVideo(const std::string& combination) {
    if (!vSource) {
        Log::Error("Game video player not set");
        return;
    }
    auto found = videoClips.find(combination);
    if (found == videoClips.end()) {
        Log::Error("No video for this combination");
        return;
    }
    vSource->SetClip(found->second);
    vSource->SetTargetAudioSource(aSource.get());
    vSource->Prepare();
}

void GameVideoPlayer::PlayGameVideo() {
    if (vLoopSource) vLoopSource->Prepare();
    StartCoroutine(WaitForPlaying());
}

Task GameVideoPlayer::WaitForPlaying() {
    co_await WaitForVSourcePrepare();
    const std::int64_t endFrame = vSource ? vSource->frameCount() : 0;
    co_await WaitSeconds(minimumMoveSeconds);
    while (vSource && !NearEnd(vSource->frame(), endFrame)) co_await NextFrame();
    // A clip shorter than the indicators' animation would otherwise start the result check on
    // the score from before the move, while the indicators may still hide their panel.
    co_await WaitWhile([] { return ScoreTransferRunning(); });
    GameManager::CombinationResult();
}

bool GameVideoPlayer::ScoreTransferRunning() {
    const UIGameManager* screen = UIGameManager::single.get();
    const ProgressBar* bar = screen != nullptr ? screen->progressBar.get() : nullptr;
    return bar != nullptr && bar->IsScoreTransferRunning();
}

bool GameVideoPlayer::isPreparedVSource() const {
    return vSource && vSource->isPrepared();
}

bool GameVideoPlayer::isPreparedVLoopSource() const {
    return vLoopSource && vLoopSource->isPrepared();
}

bool GameVideoPlayer::isPlaying() {
    GameVideoPlayer* self = single.get();
    return self != nullptr && self->vSource && self->vSource->isPlaying();
}

void GameVideoPlayer::ClearGameVideo() {
    if (vSource) vSource->SetClip(nullptr);
}

void GameVideoPlayer::PlayFinalVideo(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= loopVideoClips.size()) {
        Log::Error("Loop video index out of range");
        return;
    }
    if (!vLoopSource) {
        Log::Error("Loop video player not set");
        return;
    }
    if (vSource) vSource->SetClip(nullptr);
    // The last idle loop's watcher would otherwise restart the final video near its end.
    ++loopIndex;
    vLoopSource->SetClip(loopVideoClips[static_cast<std::size_t>(index)]);
    vLoopSource->SetLooping(false);
    vLoopSource->SetTargetAudioSource(aLoopSource.get());
    vLoopSource->Prepare();
    StartCoroutine(WaitForVLoopSourcePrepare());
    StartCoroutine(WaitForEnd());
}

Task GameVideoPlayer::WaitForEnd() {
    co_await WaitUntil([this] { return !vLoopSource || vLoopSource->isPlaying(); });
    co_await WaitWhile([this] { return vLoopSource && vLoopSource->isPlaying(); });
    UIGameManager::ShowFinalWindow();
}

void GameVideoPlayer::PauseAllPlayers() {
    GameVideoPlayer* self = single.get();
    if (self == nullptr) return;
    if (self->vSource && self->vSource->isPlaying()) {
        self->vSource->Pause();
        self->lastLoop = false;
    } else if (self->vLoopSource && self->vLoopSource->isPlaying()) {
        self->vLoopSource->Pause();
        self->loopHeld = true;
        self->lastLoop = true;
    }
}

void GameVideoPlayer::ResumeAllPlayers() {
    GameVideoPlayer* self = single.get();
    if (self == nullptr) return;
    if (self->lastLoop) self->loopHeld = false;
    VideoPlayer* player = self->lastLoop ? self->vLoopSource.get() : self->vSource.get();
    if (player != nullptr) player->Play();
}

void GameVideoPlayer::StopGamePlayer() {
    GameVideoPlayer* self = single.get();
    if (self == nullptr) return;
    if (self->vSource) self->vSource->SetFrame(self->vSource->frameCount());
    if (self->aSource) self->aSource->Stop();
}

void GameVideoPlayer::StaticClear() {
    isSkipFirst = false;
}

}  // namespace velmora
