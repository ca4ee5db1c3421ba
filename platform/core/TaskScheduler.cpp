#include "platform/core/TaskScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace velmora {

TaskScheduler::~TaskScheduler() { StopAll(); }

TaskHandle TaskScheduler::Start(Component* owner, Task task) {
    if (!task.Valid()) return {};
    auto state = std::make_shared<TaskState>();
    state->self = state;
    state->task = std::move(task);
    state->owner = owner;
    state->order = nextOrder++;
    state->task.handle.promise().root = state.get();
    state->current = state->task.handle;
    tasks.push_back(state);
    // The owner learns of the task before its first step, which may already hide the owner.
    if (owner != nullptr) owner->AdoptTask(state);
    Resume(state.get());
    return TaskHandle(state);
}

void TaskScheduler::Resume(TaskState* state) {
    state->resuming = true;
    state->wait = WaitKind::None;
    if (state->condition) state->condition = nullptr;
    state->current.resume();
    state->resuming = false;
    if (state->ended) {
        Finish(state);
    } else if (state->stopped) {
        state->task = Task();  // stopped while on the stack: destroy now that it has suspended
    }
}

void TaskScheduler::Finish(TaskState* state) {
    state->task = Task();
    state->condition = nullptr;
    std::vector<std::shared_ptr<TaskState>> ready;
    for (auto& weak : state->waiters) {
        if (auto waiter = weak.lock();
            waiter && !waiter->stopped && !waiter->ended && waiter->wait == WaitKind::Task) {
            ready.push_back(std::move(waiter));
        }
    }
    state->waiters.clear();
    std::sort(ready.begin(), ready.end(),
              [](const auto& a, const auto& b) { return a->order < b->order; });
    for (auto& waiter : ready) {
        // A waiter resumed earlier in this loop may have stopped a later one.
        if (!waiter->stopped && !waiter->resuming && waiter->wait == WaitKind::Task) {
            Resume(waiter.get());
        }
    }
}

void TaskScheduler::Stop(const std::shared_ptr<TaskState>& state) {
    if (!state || state->ended || state->stopped) return;
    state->stopped = true;
    state->condition = nullptr;
    if (!state->resuming) state->task = Task();
}

void TaskScheduler::StopAll() {
    ++passDepth;  // a stop may start nothing, but keep the list stable while walking it
    for (std::size_t i = 0; i < tasks.size(); ++i) Stop(tasks[i]);
    --passDepth;
    Compact();
}

bool TaskScheduler::IsReady(const TaskState& state, std::uint64_t frame) const {
    if (state.stopped || state.ended || state.resuming) return false;
    if (frame <= state.waitFrame) return false;
    switch (state.wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledTime: return Time::TimeSinceStart() >= state.waitUntil;
        case WaitKind::Realtime: return Time::RealtimeSinceStartup() >= state.waitUntil;
        case WaitKind::Condition: return state.condition && state.condition();
        case WaitKind::Task:
        case WaitKind::None: return false;
    }
    return false;
}

void TaskScheduler::RunFramePass() {
    ++passDepth;
    const std::uint64_t frame = Time::FrameCount();
    // Tasks started during the pass are appended; indexing keeps the walk valid, and the list
    // keeps every state alive until the compaction after the pass.
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        TaskState* state = tasks[i].get();
        if (IsReady(*state, frame)) Resume(state);
    }
    --passDepth;
    Compact();
}

void TaskScheduler::Compact() {
    if (passDepth > 0) return;
    std::erase_if(tasks, [](const auto& s) { return s->ended || s->stopped; });
}

std::size_t TaskScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        tasks.begin(), tasks.end(), [](const auto& s) { return !s->ended && !s->stopped; }));
}

}  // namespace velmora
