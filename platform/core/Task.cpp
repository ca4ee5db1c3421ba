/*
 * Passes control between the coroutines of a started task and records what the task waits for.
 * They share the TaskCursor in the outermost frame: entering a nested task makes the child
 * current, ending one makes its awaiter current again, and a wait writes its kind and limit there
 * for TaskScheduler to copy once the resume returns.
 */
#include "platform/core/Task.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace velmora {

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.continuation) {
        promise.root->current = promise.continuation;
        return promise.continuation;
    }
    // The outermost coroutine stays suspended here; the scheduler destroys its frame.
    promise.root->state->ended = true;
    // halted sends the scheduler to AfterHalt, where ended leads to Finish, which frees the frame
    // and resumes the waiters.
    promise.root->halted = true;
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() noexcept {
    Log::Error("A frame task threw an exception; frame tasks must not throw");
    std::terminate();
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Task::~Task() {
    if (handle) handle.destroy();
}

std::coroutine_handle<> Task::NestedAwaiter::Enter(TaskCursor* root,
                                                   std::coroutine_handle<> parent) noexcept {
    promise_type& promise = child.promise();
    promise.root = root;
    promise.continuation = parent;
    root->current = child;
    return child;  // the nested task's first step runs now
}

TaskHandle TaskHandle::Never() {
    auto state = std::make_shared<TaskState>();
    state->self = state;
    // Because ended stays false a waiter suspends, and with no coroutine behind this state nothing
    // reaches Finish to resume it.
    state->stopped = true;
    return TaskHandle(state);
}

void TaskHandle::Stop() {
    if (state && Engine::HasCurrent()) Engine::Current().Tasks().Stop(state);
}

void TaskHandle::Awaiter::Register(TaskCursor* root, std::coroutine_handle<> waiter) noexcept {
    root->wait = WaitKind::Task;
    root->current = waiter;
    // Held weakly, so waiting does not keep a stopped task's state alive; Finish skips those that
    // are gone.
    awaited->waiters.push_back(root->state->self);
}

void WaitAwaiter::Suspend(TaskCursor* root, std::coroutine_handle<> waiter) noexcept {
    root->wait = kind;
    root->waitUntil = until;
    if (condition) root->state->condition = std::move(condition);
    root->current = waiter;
}

WaitAwaiter WaitSeconds(float seconds) {
    // The deadline is fixed by this call, not by the co_await: made at time 10, WaitSeconds(0.5)
    // gives 10.5.
    return {WaitKind::ScaledTime, Time::TimeSinceStart() + seconds, nullptr};
}

WaitAwaiter WaitRealtime(float seconds) {
    return {WaitKind::Realtime, Time::RealtimeSinceStartup() + seconds, nullptr};
}

WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Condition, 0, std::move(condition)};
}

WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {WaitKind::Condition, 0, [c = std::move(condition)] { return !c(); }};
}

}  // namespace velmora
