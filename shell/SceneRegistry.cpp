#include "shell/SceneRegistry.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/episodes/EpisodeLoader.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "content/packages/PackageLoadingScreen.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameplayCallouts.h"
#include "gameplay/UIGameManager.h"
#include "menu/MenuCallouts.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "presentation/GameVideoPlayer.h"
#include "presentation/PresentationCallouts.h"
#include "shell/AdManager.h"
#include "shell/DontDestroy.h"
#include "shell/GameScene.h"
#include "shell/MenuScene.h"
#include "shell/SceneData.h"
#include "shell/SceneManager.h"

namespace velmora {

// The menu scene's stand-in: the menu's start, then the requested game.
class MenuStandIn : public Component {
protected:
    void OnFirstFrame() override {
        SaveManager::CreateDefaultDatas();
        if (!SceneRegistry::pending) return;
        if (SceneRegistry::pending->waitForPackage) {
            StartCoroutine(LaunchWhenLoaded());
        } else {
            SceneRegistry::LaunchPending();
        }
    }

private:
    Task LaunchWhenLoaded() {
        const SceneRegistry::GameRequest request = *SceneRegistry::pending;
        SceneRegistry::pending.reset();
        Ref<EpisodeData> episode(SceneRegistry::CreateEpisode(request.signature));
        if (!episode) co_return;
        // No start-up screen stands here to offer another try: a package that cannot be had
        // is reported and the game goes on with what it has.
        // The failure outlives this object should the scene go first.
        auto failure = std::make_shared<std::string>();
        PackageLoadingScreen screen;
        screen.ShowFailure = [failure](const std::string&, const std::string& message,
                                       std::function<void()>) {
            *failure = message.empty() ? "unknown failure" : message;
        };
        PackageLoadingScreen::Install(std::move(screen));
        const std::string* failed = failure.get();
        co_await WaitUntil([failed, &episode] {
            return !episode || CachedVideos::GirlHasVideos(episode->girlName) || !failed->empty();
        });
        PackageLoadingScreen::Install({});
        if (!episode) co_return;
        if (!failure->empty()) {
            Log::Error("The episode's content package could not be had (" + *failure +
                       "); the game goes on without its clips");
        }
        SceneRegistry::Launch(*episode, request);
    }
};

namespace {

void BuildMenuStandIn() {
    // Every menu makes the persistent object (the way back to the menu discards it); the
    // saved state rides on it into the game.
    if (!DontDestroy::single) {
        GameObject* persistent = DontDestroy::Create();
        persistent->AddComponent<SaveManager>();
    }
    GameObject::Create("Menu")->AddComponent<MenuStandIn>();
}

VideoClipRef Placeholder(const std::string& name, double seconds, double frameRate) {
    const auto frames = static_cast<std::int64_t>(std::llround(seconds * frameRate));
    return VideoClip::Create({.name = name, .frameCount = frames, .frameRate = frameRate});
}

}  // namespace

const std::vector<std::string>& SceneRegistry::EpisodeSignatures() {
    static const std::vector<std::string> signatures = {"MirelEp1", "ZanneEp2", "SorelEp3"};
    return signatures;
}

std::string SceneRegistry::SignatureOf(int episodeNumber) {
    const auto& all = EpisodeSignatures();
    if (episodeNumber < 1 || episodeNumber > static_cast<int>(all.size())) return {};
    return all[static_cast<std::size_t>(episodeNumber - 1)];
}

void SceneRegistry::InstallCallouts() {
    MenuCallouts::Install();
    PresentationCallouts::Install();
    GameplayCallouts::Install();
    // The shell's own answers: the rules' scene changes and the game screen's advertisement.
    GameManager::replayScene = &SceneManager::Replay;
    GameManager::backToMenuScene = &SceneManager::BackToMenu;
    UIGameManager::showRewardedAd = [] { AdManager::ShowAd(AdType::RewardedVideo); };
}

void SceneRegistry::RegisterScenes(Engine& engine) {
    InstallCallouts();
    engine.RegisterScene(menuScene, [] {
        // A game asked for through StartGame (the bot, a test) skips the menu; otherwise the
        // player's menu is built.
        if (pending) {
            BuildMenuStandIn();
        } else {
            MenuScene::Build();
        }
    });
    engine.RegisterScene(gameScene, [] { GameScene::Build(); });
}

void SceneRegistry::StartGame(GameRequest request) {
    pending = std::move(request);
}

std::vector<VideoClipRef> SceneRegistry::PlaceholderClips(const EpisodeTables& tables,
                                                          const GameSceneData& data) {
    std::vector<VideoClipRef> clips;
    const double fps = data.clipFrameRate;
    for (const std::string& name : tables.videosPaths) {
        clips.push_back(Placeholder(name, data.moveSeconds, fps));
    }
    for (std::size_t i = 0; i < tables.loopVideosPaths.size(); ++i) {
        const double seconds = i == GameVideoPlayer::openingVideo  ? data.openingSeconds
                               : i >= GameVideoPlayer::defeatVideo ? data.finalSeconds
                                                                   : data.loopSeconds;
        clips.push_back(Placeholder(tables.loopVideosPaths[i], seconds, fps));
    }
    return clips;
}

const std::vector<std::string>& SceneRegistry::MenuBackgroundClips() {
    // The names the menu scene's background asks its girl for.
    static const std::vector<std::string> names = {"mirel_menu_0", "mirel_menu_1", "mirel_menu_2"};
    return names;
}

bool SceneRegistry::PackageTasksRun() {
    const PackageServices& services = BundlesDownloadHandler::Installed();
    return services.downloader != nullptr && services.opener != nullptr &&
           !services.persistentDataPath.empty() && !BundlesDownloadHandler::bucketName.empty();
}

bool SceneRegistry::GivePlaceholderClips() {
    GameSceneData::Result data = GameSceneData::Load();
    if (!data.Ok()) {
        Log::Error(data.Error());
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < EpisodeSignatures().size(); ++i) {
        auto tables = EpisodeLoader::LoadEpisode(EpisodeSignatures()[i]);
        if (!tables.Ok()) {
            Log::Error(tables.Error());
            ok = false;
            continue;
        }
        const EpisodeTables& episode = tables.Value();
        if (CachedVideos::GirlHasVideos(episode.girlName)) continue;
        std::vector<VideoClipRef> clips = PlaceholderClips(episode, data.Value());
        // The first girl also plays the menu's background.
        if (i == 0) {
            for (const std::string& name : MenuBackgroundClips()) {
                clips.push_back(
                    Placeholder(name, data.Value().loopSeconds, data.Value().clipFrameRate));
            }
        }
        CachedVideos::GiveClips(episode.girlName, std::move(clips));
        // The placeholders stand for the girl's package: a package task the menu starts finds
        // her loaded and only ends the start-up, so nothing arrives later on a worker to
        // replace them mid-run.
        BundlesDownloadHandler::caches[episode.girlName] = true;
    }
    return ok;
}

void SceneRegistry::ClearSceneStatics() {
    SceneManager::ClearGameStatics();
    // A game left paused stopped the clock; the next one starts with it running.
    Time::SetTimeScale(1);
}

bool SceneRegistry::LaunchPending() {
    const GameRequest request = *pending;
    pending.reset();
    EpisodeData* episode = CreateEpisode(request.signature);
    return episode != nullptr && Launch(*episode, request);
}

EpisodeData* SceneRegistry::CreateEpisode(const std::string& signature) {
    // The chosen episode is a root object so that it can be kept across the load.
    GameObject* card = GameObject::Create("Episode " + signature);
    EpisodeData* episode = EpisodeData::CreateOn(card, signature);
    if (episode == nullptr) GameObject::Destroy(card);
    return episode;
}

bool SceneRegistry::Launch(EpisodeData& chosen, const GameRequest& request) {
    EpisodeData* episode = &chosen;
    if (request.placeholderClips && !CachedVideos::GirlHasVideos(episode->girlName)) {
        GameSceneData::Result data = GameSceneData::Load();
        if (!data.Ok()) {
            Log::Error(data.Error());
            return false;
        }
        CachedVideos::GiveClips(episode->girlName, PlaceholderClips(*episode, data.Value()));
    }
    episode->ChoseData();
    EpisodeData::SetLevel(request.level);
    EpisodeData::LoadDataInGame();
    ClearSceneStatics();
    Engine::Current().LoadScene(gameScene);
    return true;
}

}  // namespace velmora
