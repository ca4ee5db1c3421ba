#pragma once
// Frame tasks: C++20 coroutines resumed by the frame loop.
//
// A function returning Task is a frame task. Calling it only creates the task; it runs once it
// is started on a component (Component::StartCoroutine), which runs its first step at once, in
// the call, up to its first wait. Inside a task:
//
//   co_await NextFrame();             resume in the next frame
//   co_await WaitSeconds(s);          s seconds of scaled game time (never while time scale is 0)
//   co_await WaitRealtime(s);         s seconds of real time
//   co_await WaitUntil(pred);         until pred() holds; no wait at all if it holds already
//   co_await WaitWhile(pred);         while pred() holds; no wait at all if it does not
//   co_await SomeTask();              run another task nested, as part of this one; resumes in
//                                     the same frame the nested task ends
//   co_await handle;                  until a task started elsewhere has ended; resumes in the
//                                     same frame it ends (at once if it has ended already)
//
// A wait that suspends is checked from the next frame on, so every waiting loop takes at least
// one frame per turn. A task stops (its coroutine frames are destroyed, nothing after its wait
// runs) when its component's object is hidden or destroyed; tasks waiting on a stopped task are
// not resumed by it.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velmora {

class Component;
class TaskScheduler;
struct TaskState;

// What a suspended task waits for. Kept on the started task's cursor, whichever nested coroutine
// waits.
enum class WaitKind : std::uint8_t { None, NextFrame, ScaledTime, Realtime, Condition, Task };

// The part of a started task that changes each time it suspends. It lives in the promise of the
// task's outermost coroutine, so a task that runs no nested tasks touches only its own frame
// when it is resumed and suspends again; the frame loop resumes every running task each frame.
struct TaskCursor {
    std::coroutine_handle<> current;  // the innermost coroutine, to resume
    double waitUntil = 0;             // for time waits
    TaskState* state = nullptr;       // the started task
    WaitKind wait = WaitKind::None;
    bool resuming = false;  // on the stack right now
    // The task ended or was stopped during the current resume: the scheduler looks at it.
    bool halted = false;
};

class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskCursor* root = nullptr;            // of the started task this coroutine runs in
        std::coroutine_handle<> continuation;  // the awaiting coroutine, when nested
        TaskCursor cursor;                     // used when this is the outermost coroutine
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) noexcept {
            return Enter(parent.promise().root, parent);
        }
        void await_resume() const noexcept {}
        std::coroutine_handle<> Enter(TaskCursor* root, std::coroutine_handle<> parent) noexcept;
    };

    Task() = default;
    Task(Task&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool Valid() const { return static_cast<bool>(handle); }

    // Runs the task nested in the awaiting task (same owner, same stop rules).
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{handle}; }

private:
    friend class TaskScheduler;
    explicit Task(Handle h) : handle(h) {}
    Handle handle;
};

// The rest of a started task, shared with its handles: it outlives the task's frames.
struct TaskState {
    TaskCursor* cursor = nullptr;     // in the outermost frame, while that lives
    bool ended = false;               // ran to its end
    bool stopped = false;             // stopped by its owner; never ends
    std::uint32_t slot = 0;           // place in the scheduler's list (set by it)
    std::function<bool()> condition;  // for condition waits
    Component* owner = nullptr;
    std::uint64_t order = 0;                        // start order: the resume order of a frame
    Task task;                                      // the outermost coroutine
    std::weak_ptr<TaskState> self;                  // set by the scheduler
    std::vector<std::weak_ptr<TaskState>> waiters;  // tasks waiting for this one to end
};

// A handle to a started task: test whether it has ended, stop it, or co_await it.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<TaskState> s) : state(std::move(s)) {}
    // A handle to a task that stopped before it could end: waiting on it never resumes.
    static TaskHandle Never();

    bool Valid() const { return static_cast<bool>(state); }
    // True once the task ran to its end. A stopped task never ends.
    bool IsDone() const { return state && state->ended; }
    bool IsRunning() const { return state && !state->ended && !state->stopped; }
    bool IsStopped() const { return state && state->stopped; }
    void Stop();

    struct Awaiter {
        std::shared_ptr<TaskState> awaited;
        bool await_ready() const noexcept { return !awaited || awaited->ended; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> waiter) noexcept {
            Register(waiter.promise().root, waiter);
        }
        void await_resume() const noexcept {}
        void Register(TaskCursor* root, std::coroutine_handle<> waiter) noexcept;
    };
    Awaiter operator co_await() const noexcept { return Awaiter{state}; }

    const std::shared_ptr<TaskState>& State() const { return state; }

private:
    std::shared_ptr<TaskState> state;
};

// The next frame: the commonest wait by far, so it is a trivial type recorded inline.
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> waiter) const noexcept {
        TaskCursor* root = waiter.promise().root;
        root->wait = WaitKind::NextFrame;
        root->current = waiter;
    }
    void await_resume() const noexcept {}
};

// The other simple waits. Each records itself on the started task and suspends.
struct WaitAwaiter {
    WaitKind kind;
    double until = 0;
    std::function<bool()> condition;

    bool await_ready() const { return kind == WaitKind::Condition && condition(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> waiter) noexcept {
        Suspend(waiter.promise().root, waiter);
    }
    void await_resume() const noexcept {}
    void Suspend(TaskCursor* root, std::coroutine_handle<> waiter) noexcept;
};

inline NextFrameAwaiter NextFrame() noexcept {
    return {};
}
WaitAwaiter WaitSeconds(float seconds);
WaitAwaiter WaitRealtime(float seconds);
WaitAwaiter WaitUntil(std::function<bool()> condition);
WaitAwaiter WaitWhile(std::function<bool()> condition);

}  // namespace velmora
