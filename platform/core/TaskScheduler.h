#pragma once
// Runs started frame tasks. One per engine; main thread only.
//
// Resume order: in each frame's task pass, the tasks whose wait is over are resumed in the order
// they were started. A task waiting on another task is resumed at the moment that task ends,
// from whatever resumed it. Tasks started during the pass ran their first step already and are
// not resumed again in the same frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Task.h"

namespace velmora {

class TaskScheduler {
public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    // Runs the first step at once. The owner must be active; the caller checks.
    TaskHandle Start(Component* owner, Task task);
    // Resumes every task whose wait is over; called once a frame by the engine.
    void RunFramePass();
    // Stops a task; its frames are destroyed now, or as soon as it is off the stack.
    void Stop(const std::shared_ptr<TaskState>& state);
    void StopAll();

    std::size_t RunningCount() const;

private:
    friend struct TaskHandle::Awaiter;
    void Resume(TaskState* state);
    void Finish(TaskState* state);
    bool IsReady(const TaskState& state, std::uint64_t frame) const;
    void Compact();

    std::vector<std::shared_ptr<TaskState>> tasks;
    std::uint64_t nextOrder = 1;
    int passDepth = 0;
};

}  // namespace velmora
