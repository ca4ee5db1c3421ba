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

    // One started task, in start order. The pass decides from the copy of the wait kept here,
    // without visiting the task itself, whether a time or frame wait is over; the copy is
    // refreshed each time the task suspends, and reads None while it runs, after it ended and
    // once it stopped (the cursor is gone then).
    struct Entry {
        std::shared_ptr<TaskState> state;
        TaskCursor* cursor = nullptr;  // in the task's outermost frame
        std::uint64_t waitFrame = 0;   // frame in which the wait began
        double waitUntil = 0;          // for time waits
        WaitKind wait = WaitKind::None;
    };

    void Resume(TaskState* state);
    // Records how the task suspended, or finishes it.
    void AfterResume(TaskState* state, TaskCursor* cursor);
    void AfterHalt(TaskState* state);
    void Finish(TaskState* state);
    void Compact();

    std::vector<Entry> entries;
    std::uint64_t nextOrder = 1;
    // Tasks that ended or stopped since the last compaction; none means nothing to drop.
    std::size_t finishedSinceCompact = 0;
    int passDepth = 0;
};

}  // namespace velmora
