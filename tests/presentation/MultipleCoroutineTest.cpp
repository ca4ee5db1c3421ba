/*
 * Checks that a group of subtasks can be awaited as one. Subtasks and the scanning task behind
 * WaitForAll both run on the group's owner, so destroying or hiding the owner halts the whole
 * group. Each subtask has a flag in subTasks(), in starting order, which turns true when it ends;
 * the wait is over once a scan finds every flag set.
 */
#include "presentation/MultipleCoroutine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

class MultipleCoroutineTest : public EngineTest {
protected:
    // Owner and caller are separate objects, so a test can destroy or hide the owner while the
    // waiting task's host lives on.
    Host* owner = GameObject::Create("owner")->AddComponent<Host>();
    Host* caller = GameObject::Create("caller")->AddComponent<Host>();
    std::vector<std::string> steps;

    // The name is taken by value because it is used again after the waits, when a caller's
    // temporary would be gone. With 0 frames the task never suspends and ends in its first step.
    Task Frames(std::string name, int frames) {
        steps.push_back(name + " start");
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        steps.push_back(name + " end");
    }
};

TEST_F(MultipleCoroutineTest, AnEmptyGroupOrOneWhoseSubtasksEndedAtOnceEndsInTheCall) {
    MultipleCoroutine empty(owner);
    EXPECT_TRUE(empty.WaitForAll().IsDone());

    MultipleCoroutine instant(owner);
    instant.StartSubtask(Frames("a", 0));
    instant.StartSubtask(Frames("b", 0));
    EXPECT_EQ(instant.subTasks(), (std::vector<bool>{true, true}));
    EXPECT_TRUE(instant.WaitForAll().IsDone());
}

TEST_F(MultipleCoroutineTest, SubtasksStartInOrderAndTheWaitEndsAfterTheLongest) {
    MultipleCoroutine group(owner);
    group.StartSubtask(Frames("long", 5));
    EXPECT_EQ(steps, std::vector<std::string>{"long start"}) << "first step before returning";
    group.StartSubtask(Frames("short", 2));
    TaskHandle all = group.WaitForAll();
    runner.RunFrames(2);
    // After two frames the short task has ended and the long one still has three to go.
    EXPECT_EQ(group.subTasks(), (std::vector<bool>{false, true}));
    EXPECT_FALSE(all.IsDone());
    runner.RunUntil([&] { return all.IsDone(); }, 10);
    EXPECT_TRUE(all.IsDone());
    // The scanning task was started after the subtasks, so in frame 5 it runs after the long
    // one has ended and sees every flag set.
    EXPECT_EQ(Time::FrameCount(), 5u);
}

TEST_F(MultipleCoroutineTest, ASecondWaitWaitsOnlyForTheSubtasksAddedSince) {
    MultipleCoroutine group(owner);
    group.StartSubtask(Frames("first", 3));
    TaskHandle firstWait = group.WaitForAll();
    runner.RunUntil([&] { return firstWait.IsDone(); }, 10);
    std::uint64_t before = Time::FrameCount();
    // The first subtask's flag stays true in the list, so the new scan is held up only by this
    // one, for its two frames.
    group.StartSubtask(Frames("second", 2));
    TaskHandle secondWait = group.WaitForAll();
    runner.RunUntil([&] { return secondWait.IsDone(); }, 10);
    EXPECT_EQ(Time::FrameCount() - before, 2u);
    EXPECT_EQ(group.subTasks(), (std::vector<bool>{true, true}));
}

TEST_F(MultipleCoroutineTest, ACallerWaitsOnTheGroupFromItsOwnTask) {
    bool resumed = false;
    auto waiting = [&]() -> Task {
        // The group lives in the waiting coroutine's own frame, so it lasts across the wait below.
        MultipleCoroutine group(owner);
        group.StartSubtask(Frames("a", 2));
        group.StartSubtask(Frames("b", 1));
        co_await group.WaitForAll();
        resumed = true;
    };
    caller->StartCoroutine(waiting());
    runner.RunFrame();
    EXPECT_FALSE(resumed);
    runner.RunFrame();
    EXPECT_TRUE(resumed) << "resumed in the frame the last subtask ends";
}

TEST_F(MultipleCoroutineTest, DestroyingTheOwnerStopsTheGroupAndTheCallerIsNotResumed) {
    bool resumed = false;
    auto waiting = [&]() -> Task {
        MultipleCoroutine group(owner);
        group.StartSubtask(Frames("a", 10));
        co_await group.WaitForAll();
        resumed = true;
    };
    TaskHandle h = caller->StartCoroutine(waiting());
    runner.RunFrame();
    GameObject::Destroy(owner->gameObject());
    // More than the nine frames the subtask had left, so a missing "a end" means it was stopped,
    // not late.
    runner.RunFrames(20);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(h.IsRunning()) << "the caller keeps waiting; it is not stopped either";
    EXPECT_EQ(steps, std::vector<std::string>{"a start"});
}

TEST_F(MultipleCoroutineTest, AHiddenOwnerStartsNothingAndItsWaitNeverEnds) {
    owner->gameObject()->SetActive(false);
    MultipleCoroutine group(owner);
    // Even a task without waits records no "a start": its body runs only once started, and the
    // inactive owner starts neither it nor the scan.
    group.StartSubtask(Frames("a", 0));
    EXPECT_TRUE(steps.empty());
    TaskHandle all = group.WaitForAll();
    runner.RunFrames(3);
    EXPECT_FALSE(all.IsDone());
}

}  // namespace
}  // namespace velmora::testing
