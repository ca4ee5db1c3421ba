#include "shell/SceneManager.h"

#include "platform/core/Engine.h"

namespace velmora {

void SceneManager::OnCreate() { RegisterSingle(single, this); }

void SceneManager::BackToMenu() {
    if (SceneManager* self = single.get()) ++self->backToMenuCalls;
}

void SceneManager::Replay() {
    if (SceneManager* self = single.get()) ++self->replayCalls;
}

}  // namespace velmora
