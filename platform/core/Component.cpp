/*
 * Keeps a component's state flags in step with its callbacks and ties its tasks to it. SetEnabled,
 * which acts only on a created component of an active object, goes through RunEnable and
 * RunDisable, and enableCalled keeps those two in pairs. Tasks are started by the engine's
 * scheduler, while the list here lets them be stopped together.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace velmora {

Transform& Component::transform() const {
    return owner->transform();
}

bool Component::IsActiveAndEnabled() const {
    return created && isEnabled && owner != nullptr && owner->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    if (!created || owner == nullptr || !owner->activeInHierarchy()) return;
    if (value && !enableCalled) {
        RunEnable();
    } else if (!value && enableCalled) {
        RunDisable();
    }
}

TaskHandle Component::StartCoroutine(Task task) {
    if (owner == nullptr || !owner->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the object is inactive");
        return {};
    }
    return Engine::Current().Tasks().Start(this, std::move(task));
}

void Component::StopAllCoroutines() {
    // Emptying the member first means a task adopted while the others stop lands in a fresh list
    // and does not disturb this loop.
    std::vector<std::shared_ptr<TaskState>> running;
    running.swap(tasks);
    for (auto& state : running) Engine::Current().Tasks().Stop(state);
}

void Component::AdoptTask(const std::shared_ptr<TaskState>& state) {
    // Finished tasks are swept out only once 16 entries have gathered; more than 16 may still run
    // at once.
    if (tasks.size() >= 16) {
        std::erase_if(tasks, [](const auto& s) { return s->ended || s->stopped; });
    }
    tasks.push_back(state);
}

void Component::RunCreate() {
    created = true;
    OnCreate();
}

void Component::RunEnable() {
    // Set before the callback, so a component that disables itself inside OnEnable still gets its
    // OnDisable.
    enableCalled = true;
    // A component becomes ready for its first-frame callback only on the way through here.
    if (!firstFrameDone) Engine::Current().MarkFirstFramesPending();
    OnEnable();
}

void Component::RunDisable() {
    enableCalled = false;
    OnDisable();
}

}  // namespace velmora
