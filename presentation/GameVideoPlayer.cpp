#include "presentation/GameVideoPlayer.h"

#include "gameplay/GameManager.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/AudioSource.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/RawImage.h"
#include "presentation/BlackScreen.h"

namespace velmora {

void GameVideoPlayer::OnCreate() {
    RegisterSingle(single, this);
}

void GameVideoPlayer::OnFrame() {
    // A fault is reported in the frame it comes, whether or not a sequence waits on the player.
    ReportFault(vSource.get());
    ReportFault(vLoopSource.get());
}

void GameVideoPlayer::ReportFault(const VideoPlayer* player) {
    if (player == nullptr || !player->clip() || player->lastError().empty()) return;
    if (!badClips.contains(player->clip().get())) GiveUp(*player->clip(), player->lastError());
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
    co_await WaitUntil([this] { return isSettledVLoopSource(); });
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
    if (!IsBad(vClip)) vLoopSource->Prepare();
    StartCoroutine(WaitForVLoopSourcePrepare());
    if (isLoop) StartCoroutine(BlackTransition());
}

Task GameVideoPlayer::WaitForVLoopSourcePrepare() {
    co_await WaitUntil([this] { return isSettledVLoopSource(); });
    if (!vLoopSource) co_return;
    // A clip given up shows the player's empty picture, not the last clip's.
    ShowPicture(*vLoopSource);
    if (!isPreparedVLoopSource()) co_return;
    loopHeld = false;
    vLoopSource->Play();
}

Task GameVideoPlayer::WaitForVSourcePrepare() {
    co_await WaitUntil([this] { return isSettledVSource(); });
    // A move without its clip plays over the loop's held picture.
    if (!isPreparedVSource()) co_return;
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
        // The player is left without a clip, so the move goes on without a picture rather
        // than waiting on the last move's clip.
        Log::Error("No video for this combination");
        vSource->SetClip(nullptr);
        return;
    }
    vSource->SetClip(found->second);
    vSource->SetTargetAudioSource(aSource.get());
    if (!IsBad(found->second)) vSource->Prepare();
}

void GameVideoPlayer::PlayGameVideo() {
    if (vLoopSource && !IsBad(vLoopSource->clip())) vLoopSource->Prepare();
    StartCoroutine(WaitForPlaying());
}

Task GameVideoPlayer::WaitForPlaying() {
    co_await WaitForVSourcePrepare();
    const std::int64_t endFrame = vSource ? vSource->frameCount() : 0;
    const VideoClipRef moveClip = vSource ? vSource->clip() : nullptr;
    StartCoroutine(HoldLoopPictureOnFault(moveClip));
    co_await WaitSeconds(minimumMoveSeconds);
    while (vSource && vSource->clip() == moveClip && !NearEnd(vSource->frame(), endFrame) &&
           !isFailedVSource()) {
        co_await NextFrame();
    }
    // The game took the player for something else (the final video): this move is over.
    if (vSource && vSource->clip() != moveClip) co_return;
    // A clip shorter than the indicators' animation would otherwise start the result check on
    // the score from before the move, while the indicators may still hide their panel.
    co_await WaitWhile([] { return ScoreTransferRunning(); });
    GameManager::CombinationResult();
}

Task GameVideoPlayer::HoldLoopPictureOnFault(VideoClipRef moveClip) {
    co_await WaitUntil(
        [this, &moveClip] { return !vSource || vSource->clip() != moveClip || isFailedVSource(); });
    // A clip that broke off midway leaves the loop's held picture on screen, not an empty one.
    if (vSource && vSource->clip() == moveClip && vLoopSource &&
        renderPicture == vSource->targetTexture()) {
        ShowPicture(*vLoopSource);
    }
}

bool GameVideoPlayer::ScoreTransferRunning() {
    const UIGameManager* screen = UIGameManager::single.get();
    const GameScreenIndicators* bar = screen != nullptr ? screen->progressBar.get() : nullptr;
    return bar != nullptr && bar->IsScoreTransferRunning();
}

bool GameVideoPlayer::isPreparedVSource() const {
    return vSource && vSource->isPrepared();
}

bool GameVideoPlayer::isPreparedVLoopSource() const {
    return vLoopSource && vLoopSource->isPrepared();
}

bool GameVideoPlayer::isFailedVSource() {
    return GivenUp(vSource.get(), gameWatch);
}

bool GameVideoPlayer::isFailedVLoopSource() {
    return GivenUp(vLoopSource.get(), loopWatch);
}

bool GameVideoPlayer::IsBad(const VideoClipRef& clip) const {
    return clip && badClips.contains(clip.get());
}

bool GameVideoPlayer::GivenUp(VideoPlayer* player, PrepareWatch& watch) {
    if (player == nullptr || !player->clip()) return true;
    const VideoClip& clip = *player->clip();
    if (badClips.contains(&clip)) return true;
    if (!player->lastError().empty()) {
        GiveUp(clip, player->lastError());
        return true;
    }
    if (player->isPrepared()) {
        watch.clip = nullptr;
        return false;
    }
    // The bound runs from the first time anyone waits on this clip being ready.
    const double now = Time::RealtimeSinceStartup();
    if (watch.clip != &clip) watch = {&clip, now};
    if (now - watch.since < prepareTimeoutSeconds) return false;
    GiveUp(clip, "Video clip " + clip.name() + ": no picture after " +
                     std::to_string(static_cast<int>(prepareTimeoutSeconds)) + " s");
    return true;
}

void GameVideoPlayer::GiveUp(const VideoClip& clip, const std::string& reason) {
    badClips.insert(&clip);
    Log::Error(reason + "; the game goes on without it");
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
    const VideoClipRef& finalClip = loopVideoClips[static_cast<std::size_t>(index)];
    vLoopSource->SetClip(finalClip);
    vLoopSource->SetLooping(false);
    vLoopSource->SetTargetAudioSource(aLoopSource.get());
    if (!IsBad(finalClip)) vLoopSource->Prepare();
    StartCoroutine(WaitForVLoopSourcePrepare());
    StartCoroutine(WaitForEnd());
}

Task GameVideoPlayer::WaitForEnd() {
    co_await WaitUntil(
        [this] { return !vLoopSource || vLoopSource->isPlaying() || isFailedVLoopSource(); });
    co_await WaitWhile(
        [this] { return vLoopSource && vLoopSource->isPlaying() && !isFailedVLoopSource(); });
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
