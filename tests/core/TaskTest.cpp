// platform/core/Task: frame tasks and each of their waits on the frame loop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

// The tests start tasks on components and step the frame loop by hand. Frame numbers can be
// compared exactly because each frame advances a fixed 1/60 s of game time at time scale 1.
class TaskTest : public EngineTest {
protected:
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> steps;

    std::uint64_t Frame() const { return Time::FrameCount(); }
};

TEST_F(TaskTest, FirstStepRunsInsideTheStartingCall) {
    // The list comes in as a parameter, not a capture: the coroutine keeps the reference in its
    // own frame and does not need the closure.
    auto task = [](std::vector<std::string>& out) -> Task {
        out.push_back("first");
        co_await NextFrame();
        out.push_back("second");
    };
    TaskHandle handle = host->StartCoroutine(task(steps));
    EXPECT_EQ(steps, std::vector<std::string>{"first"});
    EXPECT_TRUE(handle.IsRunning());
    runner.RunFrame();
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "second"}));
    // Nothing follows the second note, so the task ends in the frame that resumed it.
    EXPECT_TRUE(handle.IsDone());
}

TEST_F(TaskTest, NextFrameResumesExactlyOncePerFrame) {
    int count = 0;
    auto counter = [](int& n) -> Task {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    host->StartCoroutine(counter(count));
    runner.RunFrames(5);
    // One count in the starting call and one in each of the five frames.
    EXPECT_EQ(count, 6);
}

TEST_F(TaskTest, WaitSecondsCountsScaledTimeAndStopsAtTimeScaleZero) {
    std::uint64_t resumedAt = 0;
    auto wait = [&]() -> Task {
        co_await WaitSeconds(0.5f);
        resumedAt = Frame();
    };
    host->StartCoroutine(wait());
    runner.RunFrames(10);
    Time::SetTimeScale(0);
    runner.RunFrames(100);
    EXPECT_EQ(resumedAt, 0u) << "scaled waits must not advance while the time scale is 0";
    EXPECT_EQ(Frame(), 110u) << "frames go on counting";
    Time::SetTimeScale(1);
    runner.RunFrames(30);
    // 0.5 s at 60 fps is 30 frames of scaled time: 10 before the pause and 20 after it.
    EXPECT_EQ(resumedAt, 130u);
}

TEST_F(TaskTest, WaitRealtimeGoesOnWhileTheGameIsPaused) {
    bool resumed = false;
    auto wait = [&]() -> Task {
        co_await WaitRealtime(0.25f);
        resumed = true;
    };
    Time::SetTimeScale(0);
    host->StartCoroutine(wait());
    // 0.25 s at 60 frames a second is 15 frames. Checking after 14 and after 16 leaves room for
    // rounding in the summed time.
    runner.RunFrames(14);
    EXPECT_FALSE(resumed);
    runner.RunFrames(2);
    EXPECT_TRUE(resumed);
}

TEST_F(TaskTest, ConditionWaits) {
    struct Case {
        const char* name;
        bool useWhile;
        bool initiallyTrue;
    };
    for (Case c : {Case{"until, already true", false, true}, Case{"until, later", false, false},
                   Case{"while, already false", true, false}, Case{"while, later", true, true}}) {
        SCOPED_TRACE(c.name);
        bool flag = c.initiallyTrue;
        bool resumed = false;
        // The task refers to this iteration's flag and resumed, and it has ended by the end of the
        // iteration in all four cases.
        auto wait = [&]() -> Task {
            if (c.useWhile) {
                co_await WaitWhile([&] { return flag; });
            } else {
                co_await WaitUntil([&] { return flag; });
            }
            resumed = true;
        };
        host->StartCoroutine(wait());
        // WaitUntil goes on when the flag is true and WaitWhile when it is false, so the first and
        // third cases do not suspend.
        bool immediate = c.useWhile ? !c.initiallyTrue : c.initiallyTrue;
        EXPECT_EQ(resumed, immediate) << "a satisfied condition does not wait at all";
        if (!immediate) {
            runner.RunFrames(3);
            EXPECT_FALSE(resumed);
            // Turning the flag over satisfies either wait: until sees it become true, while sees
            // it become false.
            flag = !flag;
            runner.RunFrame();
            EXPECT_TRUE(resumed);
        }
    }
}

TEST_F(TaskTest, NestedTaskRunsAtOnceAndResumesTheCallerInTheFrameItEnds) {
    auto inner = [&]() -> Task {
        steps.push_back("inner start " + std::to_string(Frame()));
        // Two waits from a start in frame 0 end the inner task in frame 2, and the outer one goes
        // on in that same frame without a wait of its own.
        co_await NextFrame();
        co_await NextFrame();
        steps.push_back("inner end " + std::to_string(Frame()));
    };
    auto outer = [&]() -> Task {
        steps.push_back("outer start " + std::to_string(Frame()));
        co_await inner();
        steps.push_back("outer after " + std::to_string(Frame()));
    };
    host->StartCoroutine(outer());
    EXPECT_EQ(steps, (std::vector<std::string>{"outer start 0", "inner start 0"}));
    runner.RunFrames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"outer start 0", "inner start 0", "inner end 2",
                                               "outer after 2"}));
}

TEST_F(TaskTest, WaitingOnAHandleResumesInTheFrameTheOtherEnds) {
    auto worker = [&]() -> Task {
        // 0.1 s is six frames of 1/60 s, so worker and waiter both move in frame 6.
        co_await WaitSeconds(0.1f);
        steps.push_back("worker done " + std::to_string(Frame()));
    };
    TaskHandle work = host->StartCoroutine(worker());
    auto waiter = [&](TaskHandle h) -> Task {
        co_await h;
        steps.push_back("waiter resumed " + std::to_string(Frame()));
        co_await h;  // an ended task does not wait again
        steps.push_back("no second wait " + std::to_string(Frame()));
    };
    // Started before the worker it waits on would be resumed ahead of it in a pass; waiting
    // must not depend on that order.
    host->StartCoroutine(waiter(work));
    runner.RunFrames(10);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0], "worker done 6");
    EXPECT_EQ(steps[1], "waiter resumed 6");
    EXPECT_EQ(steps[2], "no second wait 6");
}

TEST_F(TaskTest, TasksResumeInTheOrderTheyWereStarted) {
    auto named = [&](std::string name, float wait) -> Task {
        co_await WaitSeconds(wait);
        steps.push_back(name);
    };
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    // A wait ends on a whole frame of about 0.017 s: 0.01 s takes one frame, 0.03 s two and 0.05 s
    // three. With different due frames the order of starting does not matter.
    other->StartCoroutine(named("a", 0.05f));
    host->StartCoroutine(named("b", 0.01f));
    other->StartCoroutine(named("c", 0.03f));
    runner.RunFrames(4);  // all three are due by frame 4
    EXPECT_EQ(steps, (std::vector<std::string>{"b", "c", "a"}))
        << "b is due in frame 1, c in 2; a in 3";
    steps.clear();
    // Equal waits on two objects: start order decides, not which component owns the task.
    other->StartCoroutine(named("late", 0));
    host->StartCoroutine(named("later", 0));
    runner.RunFrame();
    EXPECT_EQ(steps, (std::vector<std::string>{"late", "later"}));
}

TEST_F(TaskTest, HidingTheObjectStopsItsTasksForGood) {
    int count = 0;
    auto counter = [](int& n) -> Task {
        for (;;) {
            co_await NextFrame();
            // Counted after the wait, so the starting call adds nothing and two frames give 2.
            ++n;
        }
    };
    TaskHandle h = host->StartCoroutine(counter(count));
    runner.RunFrames(2);
    host->gameObject()->SetActive(false);
    EXPECT_TRUE(h.IsStopped());
    runner.RunFrames(2);
    host->gameObject()->SetActive(true);
    runner.RunFrames(2);
    // Only the two frames before hiding count; showing the object again does not revive the task.
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(h.IsDone()) << "a stopped task never counts as ended";
}

TEST_F(TaskTest, HidingAParentStopsTheTasksOfEveryDescendant) {
    GameObject* child = GameObject::Create("child", host->gameObject());
    Host* childHost = child->AddComponent<Host>();
    auto forever = []() -> Task {
        for (;;) co_await NextFrame();
    };
    TaskHandle h = childHost->StartCoroutine(forever());
    // The child itself is not switched off; its task stops because an object above it is.
    host->gameObject()->SetActive(false);
    EXPECT_TRUE(h.IsStopped());
}

TEST_F(TaskTest, ATaskThatHidesItsOwnObjectRunsToItsNextWaitAndStops) {
    auto selfHiding = [&]() -> Task {
        // This runs inside StartCoroutine, before the handle has come back, and the step still
        // goes on to the next wait.
        host->gameObject()->SetActive(false);
        steps.push_back("after hide");
        co_await NextFrame();
        steps.push_back("never");
    };
    TaskHandle h = host->StartCoroutine(selfHiding());
    runner.RunFrames(2);
    EXPECT_EQ(steps, std::vector<std::string>{"after hide"});
    EXPECT_TRUE(h.IsStopped());
}

TEST_F(TaskTest, DestroyingTheObjectStopsItsTasksAndLeavesWaitersWaiting) {
    GameObject* doomed = GameObject::Create("doomed");
    Host* doomedHost = doomed->AddComponent<Host>();
    auto forever = []() -> Task {
        for (;;) co_await NextFrame();
    };
    TaskHandle h = doomedHost->StartCoroutine(forever());
    bool resumed = false;
    auto waiter = [&](TaskHandle awaited) -> Task {
        co_await awaited;
        resumed = true;
    };
    host->StartCoroutine(waiter(h));
    GameObject::Destroy(doomed);
    EXPECT_TRUE(h.IsRunning()) << "destruction waits for the end of the frame";
    runner.RunFrame();
    EXPECT_TRUE(h.IsStopped());
    runner.RunFrames(3);
    // Being stopped is not ending, so the waiter is left suspended instead of going on as if the
    // work were done.
    EXPECT_FALSE(resumed);
}

TEST_F(TaskTest, StartingOnAnInactiveObjectLogsAndWaitsAsIfEnded) {
    LogCapture capture;
    host->gameObject()->SetActive(false);
    auto never = [&]() -> Task {
        steps.push_back("ran");
        // The keyword makes the lambda a coroutine; without it this would be an ordinary function
        // that returns no Task.
        co_return;
    };
    TaskHandle h = host->StartCoroutine(never());
    // The refusal shows as an empty handle, and the body never ran, not even its first step.
    EXPECT_FALSE(h.Valid());
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(
        capture.ContainsError("Coroutine couldn't be started because the object is inactive"));
}

TEST_F(TaskTest, StopAllCoroutinesStopsOnlyThatComponentsTasks) {
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    auto forever = []() -> Task {
        for (;;) co_await NextFrame();
    };
    TaskHandle mine = host->StartCoroutine(forever());
    TaskHandle theirs = other->StartCoroutine(forever());
    // Both components run the same kind of task, so only the owner tells the two apart.
    host->StopAllCoroutines();
    EXPECT_TRUE(mine.IsStopped());
    EXPECT_TRUE(theirs.IsRunning());
}

}  // namespace
}  // namespace velmora::testing
