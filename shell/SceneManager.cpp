/*
 * Both public requests count themselves on the registered instance and then share one coroutine,
 * which that instance runs. The destroyData flag is the whole difference in what gets dropped:
 * true for the menu, false for a replay. Since the work waits for the fade, callers must not
 * expect the scene to have changed when their call returns.
 */
#include "shell/SceneManager.h"

#include "content/EpisodeData.h"
#include "gameplay/BodyPart.h"
#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "presentation/BlackScreen.h"
#include "presentation/GameVideoPlayer.h"
#include "shell/DontDestroy.h"

namespace velmora {
namespace {

// An empty onStep is skipped, because calling an empty std::function throws.
void Step(std::string_view name) {
    if (SceneManager::onStep) SceneManager::onStep(name);
}

}  // namespace

void SceneManager::OnCreate() {
    RegisterSingle(single, this);
}

void SceneManager::BackToMenu() {
    if (SceneManager* self = single.get()) ++self->backToMenuCalls;
    LoadScene(menuScene, true);
}

void SceneManager::Replay() {
    if (SceneManager* self = single.get()) ++self->replayCalls;
    LoadScene(gameScene, false);
}

void SceneManager::LoadScene(int sceneIndex, bool destroyData) {
    SceneManager* self = single.get();
    // The coroutine needs an instance to run on, so without one the request is logged and dropped,
    // with no fade and no load.
    if (self == nullptr) {
        Log::Error("SceneManager not present in scene");
        return;
    }
    self->StartCoroutine(self->WaitForOverlap(sceneIndex, destroyData));
}

void SceneManager::ClearGameStatics(const std::function<void(std::string_view step)>& report) {
    if (report) report("BodyPart");
    BodyPart::StaticClear();
    if (report) report("GameManager");
    GameManager::StaticClear();
    if (report) report("GameVideoPlayer");
    GameVideoPlayer::StaticClear();
}

Task SceneManager::WaitForOverlap(int sceneIndex, bool destroyData) {
    Step("fade");
    co_await BlackScreen::ActionBlackScreen(true);
    if (destroyData) {
        Step("EpisodeData");
        EpisodeData::DestroyData();
        Step("DontDestroy");
        DontDestroy::DestroyData();
    }
    ClearGameStatics(Step);
    Step("load");
    Engine::Current().LoadScene(sceneIndex);
}

}  // namespace velmora
