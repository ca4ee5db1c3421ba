#include "shell/RandomBackground.h"

#include "content/packages/CachedVideos.h"
#include "menu/MenuVideoPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace velmora {

namespace {

// The third clip is filmed from the other side; mirrored it matches the menu's layout.
constexpr int mirroredIndex = 2;

}  // namespace

void RandomBackground::OnFirstFrame() {
    StartCoroutine(ChooseAndPlay());
}

Task RandomBackground::ChooseAndPlay() {
    co_await WaitUntil([] { return CachedVideos::AllDataLoaded(); });
    clips.clear();
    for (const std::string& path : clipsPaths) {
        clips.push_back(CachedVideos::GetClip(backGirlName, path));
    }
    if (clips.empty()) {
        Log::Error("No background clips are configured");
        co_return;
    }
    chosenIndex = Random::Range(0, static_cast<int>(clips.size()));
    if (chosenIndex == mirroredIndex && gameObject()->ChildCount() > 0) {
        Vector3& scale = gameObject()->GetChild(0)->transform().localScale;
        scale.x = -scale.x;
    }
    if (!clips[chosenIndex]) {
        // Preparing nothing would never end; the log names what to look for, and the menu is
        // revealed without its background.
        MenuVideoPlayer::GiveUp("Background clip not found in the content package");
        co_return;
    }
    MenuVideoPlayer::PrepareVideo(clips[chosenIndex]);
    co_await WaitUntil(
        [] { return MenuVideoPlayer::IsPlayerPrepared() || MenuVideoPlayer::HasGivenUp(); });
    if (MenuVideoPlayer::IsPlayerPrepared()) MenuVideoPlayer::PlayVideo();
}

}  // namespace velmora
