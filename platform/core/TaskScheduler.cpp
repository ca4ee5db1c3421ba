#include "platform/core/TaskScheduler.h"

#include <algorithm>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace velmora {

TaskScheduler::~TaskScheduler() {
    StopAll();
}

TaskHandle TaskScheduler::Start(Component* owner, Task task) {
    if (!task.Valid()) return {};
    auto state = std::make_shared<TaskState>();
    state->self = state;
    state->task = std::move(task);
    state->owner = owner;
    state->order = nextOrder++;
    Task::promise_type& outermost = state->task.handle.promise();
    TaskCursor* cursor = &outermost.cursor;
    cursor->state = state.get();
    cursor->current = state->task.handle;
    outermost.root = cursor;
    state->cursor = cursor;
    state->slot = static_cast<std::uint32_t>(entries.size());
    entries.push_back(Entry{state, cursor});
    // The owner learns of the task before its first step, which may already hide the owner.
    if (owner != nullptr) owner->AdoptTask(state);
    TaskState* raw = state.get();
    Resume(raw);
    return TaskHandle(std::move(state));
}

void TaskScheduler::Resume(TaskState* state) {
    TaskCursor* cursor = state->cursor;
    // The copy reads None while the task runs, so that no pass picks it meanwhile.
    entries[state->slot].wait = WaitKind::None;
    cursor->resuming = true;
    cursor->wait = WaitKind::None;
    if (state->condition) state->condition = nullptr;
    cursor->current.resume();
    cursor->resuming = false;
    AfterResume(state, cursor);
}

void TaskScheduler::AfterResume(TaskState* state, TaskCursor* cursor) {
    if (cursor->halted) {
        AfterHalt(state);
        return;
    }
    // Steps that ran meanwhile may have started tasks and so moved the list: index it afresh.
    // Every suspension of a task happens inside the resume, so in this frame.
    Entry& entry = entries[state->slot];
    entry.wait = cursor->wait;
    entry.waitFrame = Time::FrameCount();
    entry.waitUntil = cursor->waitUntil;
}

void TaskScheduler::AfterHalt(TaskState* state) {
    if (state->ended) {
        Finish(state);
    } else if (state->stopped) {
        // Stopped while on the stack: destroy the frames now that the task has suspended.
        state->cursor = nullptr;
        state->task = Task();
    }
}

void TaskScheduler::Finish(TaskState* state) {
    ++finishedSinceCompact;
    state->cursor = nullptr;
    state->task = Task();
    state->condition = nullptr;
    if (state->waiters.empty()) return;
    std::vector<std::shared_ptr<TaskState>> ready;
    for (auto& weak : state->waiters) {
        if (auto waiter = weak.lock(); waiter && !waiter->stopped && !waiter->ended &&
                                       waiter->cursor->wait == WaitKind::Task) {
            ready.push_back(std::move(waiter));
        }
    }
    state->waiters.clear();
    std::sort(ready.begin(), ready.end(),
              [](const auto& a, const auto& b) { return a->order < b->order; });
    for (auto& waiter : ready) {
        // A waiter resumed earlier in this loop may have stopped a later one.
        if (!waiter->stopped && !waiter->ended && !waiter->cursor->resuming &&
            waiter->cursor->wait == WaitKind::Task) {
            Resume(waiter.get());
        }
    }
}

void TaskScheduler::Stop(const std::shared_ptr<TaskState>& state) {
    if (!state || state->ended || state->stopped) return;
    state->stopped = true;
    ++finishedSinceCompact;
    state->condition = nullptr;
    // Only a task this scheduler started has an entry (not a never-ending handle's state).
    if (state->slot < entries.size() && entries[state->slot].state == state) {
        entries[state->slot].wait = WaitKind::None;
    }
    TaskCursor* cursor = state->cursor;
    if (cursor == nullptr) return;
    if (cursor->resuming) {
        cursor->halted = true;  // its frames go once it has suspended
    } else {
        state->cursor = nullptr;
        state->task = Task();
    }
}

void TaskScheduler::StopAll() {
    ++passDepth;  // a stop may start nothing, but keep the list stable while walking it
    for (std::size_t i = 0; i < entries.size(); ++i) Stop(entries[i].state);
    --passDepth;
    Compact();
}

void TaskScheduler::RunFramePass() {
    ++passDepth;
    const std::uint64_t frame = Time::FrameCount();
    // Tasks started during the pass are appended; indexing keeps the walk valid, and the list
    // keeps every state alive until the compaction after the pass. Their waits began in this
    // frame, so the walk passes over them. The copy of the wait in each entry reads None for a
    // task that ended, stopped or is on the stack, so only due tasks are visited.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = entries[i];
        if (entry.waitFrame >= frame) continue;
        // The commonest case first and kept short (an if, not a jump table): a next-frame wait
        // has no condition to drop, and a task without nested tasks touches nothing here but
        // its own frame. A step may start tasks and so move the list; the entry is not used
        // after it.
        if (entry.wait == WaitKind::NextFrame) [[likely]] {
            TaskCursor* cursor = entry.cursor;
            entry.wait = WaitKind::None;
            cursor->resuming = true;
            cursor->wait = WaitKind::None;
            cursor->current.resume();
            cursor->resuming = false;
            if (cursor->halted) {
                AfterHalt(entries[i].state.get());
            } else {
                Entry& after = entries[i];
                after.wait = cursor->wait;
                after.waitFrame = frame;
                after.waitUntil = cursor->waitUntil;
            }
            continue;
        }
        if (entry.wait == WaitKind::ScaledTime) {
            if (Time::TimeSinceStart() < entry.waitUntil) continue;
        } else if (entry.wait == WaitKind::Realtime) {
            if (Time::RealtimeSinceStartup() < entry.waitUntil) continue;
        } else if (entry.wait == WaitKind::Condition) {
            // Held here while it runs: the condition may stop its own task (hide its owner),
            // which drops the task's condition and frames.
            TaskState* state = entry.state.get();
            std::function<bool()> condition = std::move(state->condition);
            const bool holds = condition && condition();
            if (state->stopped) continue;
            if (!holds) {
                state->condition = std::move(condition);
                continue;
            }
        } else {
            continue;  // waiting on another task, or not waiting (running, ended, stopped)
        }
        Resume(entries[i].state.get());
    }
    --passDepth;
    Compact();
}

void TaskScheduler::Compact() {
    if (passDepth > 0 || finishedSinceCompact == 0) return;
    finishedSinceCompact = 0;
    std::erase_if(entries, [](const Entry& e) { return e.state->ended || e.state->stopped; });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].state->slot = static_cast<std::uint32_t>(i);
    }
}

std::size_t TaskScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(),
                      [](const Entry& e) { return !e.state->ended && !e.state->stopped; }));
}

}  // namespace velmora
