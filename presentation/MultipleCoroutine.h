#pragma once
// A join for frame tasks: starts several tasks side by side on one component and hands back
// a handle that a frame task can wait on until all of them have ended.
//
//   MultipleCoroutine group(this);
//   group.StartSubtask(FillBar());
//   group.StartSubtask(CountDown());
//   co_await group.WaitForAll();

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace velmora {

class MultipleCoroutine {
public:
    explicit MultipleCoroutine(Component* owningComponent);

    // Starts routine at once as part of the group; its first step runs before this returns.
    void StartSubtask(Task routine);
    // Starts, on the owning component, a task that ends once every subtask started so far has
    // ended, and returns its handle. Its first scan runs in the call. If the owner is gone or
    // hidden, the handle never ends: the group's tasks stopped with their owner.
    TaskHandle WaitForAll();

    // One flag per subtask in start order: false while it runs, true once it ended.
    const std::vector<bool>& subTasks() const { return *flags; }
    Component* owningComponent() const { return owner.get(); }

private:
    // The flags are shared with the running tasks, which may outlive this object (it belongs
    // to the frame task that made it, and that task may be stopped first).
    using Flags = std::shared_ptr<std::vector<bool>>;
    static Task StartJoinableCoroutine(Component* owner, Flags flags, std::size_t index,
                                       Task routine);
    static Task WaitForAllSubtasks(Flags flags);
    bool OwnerCanRunTasks() const;

    Ref<Component> owner;
    Flags flags = std::make_shared<std::vector<bool>>();
};

}  // namespace velmora
