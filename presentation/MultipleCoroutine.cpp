/*
 * Joins several tasks through a shared list of flags. StartSubtask adds a flag and wraps the
 * routine in a task that sets it at the end; WaitForAll starts a task that looks at the flags once
 * a frame.
 */
#include "presentation/MultipleCoroutine.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace velmora {

MultipleCoroutine::MultipleCoroutine(Component* owningComponent) : owner(owningComponent) {}

bool MultipleCoroutine::OwnerCanRunTasks() const {
    Component* c = owner.get();
    return c != nullptr && c->gameObject()->activeInHierarchy();
}

void MultipleCoroutine::StartSubtask(Task routine) {
    flags->push_back(false);
    if (!OwnerCanRunTasks()) return;  // stays false: the group waits for it forever
    // An index stays valid when a later push_back moves the vector's storage.
    std::size_t index = flags->size() - 1;
    owner->StartCoroutine(StartJoinableCoroutine(owner.get(), flags, index, std::move(routine)));
}

TaskHandle MultipleCoroutine::WaitForAll() {
    if (!OwnerCanRunTasks()) return TaskHandle::Never();
    return owner->StartCoroutine(WaitForAllSubtasks(flags));
}

Task MultipleCoroutine::StartJoinableCoroutine(Component* owner, Flags flags, std::size_t index,
                                               Task routine) {
    TaskHandle subtask = owner->StartCoroutine(std::move(routine));
    co_await subtask;
    (*flags)[index] = true;
}

Task MultipleCoroutine::WaitForAllSubtasks(Flags flags) {
    // The shared list is scanned afresh each frame, so a subtask added during the wait counts too.
    // An empty group ends at once.
    while (std::find(flags->begin(), flags->end(), false) != flags->end()) {
        co_await NextFrame();
    }
}

}  // namespace velmora
