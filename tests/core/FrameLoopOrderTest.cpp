// The frame loop keeps its lists of tasks and callback components between frames and refreshes
// them only when something changed; these cases change them in the middle of a frame and check
// that the order and the stop rules still hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

using Journal = std::vector<std::string>;

// The tests run single frames and read the order of events from the journal. Tasks refer to the
// journal and often to locals of the test, so those must outlive the tasks that use them.
class FrameLoopOrderTest : public EngineTest {
protected:
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    Journal journal;

    // Notes its name every frame, forever.
    Task Ticking(std::string name) {
        // The note comes before the wait, so the first one is made inside StartCoroutine itself
        // and each later one in the frame that resumes the task.
        for (;;) {
            journal.push_back(name);
            co_await NextFrame();
        }
    }
    // Notes its name in each of `frames` frames, then ends.
    Task Counted(std::string name, int frames) {
        // The first note falls in the starting call, and the end comes one frame after the last
        // note. With frames = 2 the task notes at the start and in frame 1, then ends silently in
        // frame 2.
        for (int i = 0; i < frames; ++i) {
            journal.push_back(name);
            co_await NextFrame();
        }
    }
    Journal NextFrameJournal() {
        // Clearing first drops the notes that newly started tasks made in their starting call, so
        // the result holds this one frame only.
        journal.clear();
        runner.RunFrame();
        return journal;
    }
};

TEST_F(FrameLoopOrderTest, TasksThatEndLeaveTheOthersInStartOrder) {
    host->StartCoroutine(Ticking("a"));
    host->StartCoroutine(Counted("b", 2));
    host->StartCoroutine(Ticking("c"));
    host->StartCoroutine(Counted("d", 1));
    host->StartCoroutine(Ticking("e"));
    EXPECT_EQ(NextFrameJournal(), (Journal{"a", "b", "c", "e"})) << "d ended this frame";
    EXPECT_EQ(NextFrameJournal(), (Journal{"a", "c", "e"})) << "b ended this frame";
    host->StartCoroutine(Ticking("f"));
    EXPECT_EQ(NextFrameJournal(), (Journal{"a", "c", "e", "f"}));
    EXPECT_EQ(engine.Tasks().RunningCount(), 4u);
}

TEST_F(FrameLoopOrderTest, ATaskStartedByAnotherRunsItsFirstStepAtOnceAndResumesNextFrame) {
    auto starter = [&]() -> Task {
        journal.push_back("starter");
        co_await NextFrame();
        journal.push_back("starter starts");
        // The call returns only after the new task has noted "started" and reached its first wait,
        // which puts that note ahead of "later". The new task is not resumed a second time in this
        // frame.
        host->StartCoroutine(Ticking("started"));
        co_await NextFrame();
        for (;;) {
            journal.push_back("starter");
            co_await NextFrame();
        }
    };
    host->StartCoroutine(starter());
    host->StartCoroutine(Ticking("later"));
    EXPECT_EQ(NextFrameJournal(), (Journal{"starter starts", "started", "later"}));
    EXPECT_EQ(NextFrameJournal(), (Journal{"starter", "later", "started"}))
        << "the new task comes after the ones started before it";
}

TEST_F(FrameLoopOrderTest, StopsFromInsideAFrame) {
    struct Case {
        const char* name;
        int stopper;  // which of the three tasks stops task 1 in the first frame
        Journal firstFrame;
    };
    for (const Case& c : {Case{"an earlier task stops a later one", 0, {"t0 stops"}},
                          Case{"a task stops itself", 1, {"t1 stops"}},
                          Case{"a later task stops an earlier one", 2, {"t1", "t2 stops"}}}) {
        SCOPED_TRACE(c.name);
        journal.clear();
        TaskHandle victim;
        auto task = [&](int index) -> Task {
            // Waiting first lets all three tasks start before one of them acts. Without it task 0
            // would run its stop inside its own StartCoroutine, while victim is still an empty
            // handle.
            co_await NextFrame();
            const std::string name = "t" + std::to_string(index);
            if (index == c.stopper) {
                journal.push_back(name + " stops");
                victim.Stop();
            } else {
                journal.push_back(name);
            }
            for (;;) {
                co_await NextFrame();
                journal.push_back(name);
            }
        };
        GameObject* holder = GameObject::Create(c.name);
        Host* owner = holder->AddComponent<Host>();
        TaskHandle t0 = owner->StartCoroutine(task(0));
        victim = owner->StartCoroutine(task(1));
        TaskHandle t2 = owner->StartCoroutine(task(2));
        runner.RunFrame();
        // Stopper 0 gives "t0 stops", "t2"; stopper 1 gives "t0", "t1 stops", "t2"; stopper 2
        // gives "t0", "t1", "t2 stops". Task 1 is missing only in the first case, where it is
        // stopped before its turn.
        Journal expected = c.firstFrame;
        if (c.stopper == 0) expected.push_back("t2");
        if (c.stopper == 1) {
            expected.insert(expected.begin(), "t0");
            expected.push_back("t2");
        }
        if (c.stopper == 2) expected.insert(expected.begin(), "t0");
        EXPECT_EQ(journal, expected);
        EXPECT_TRUE(victim.IsStopped());
        EXPECT_EQ(NextFrameJournal(), (Journal{"t0", "t2"}));
        // The tasks refer to this iteration's locals, so they have to end before the next case.
        // Destruction takes effect at the end of a frame, which is why one more frame runs here.
        GameObject::Destroy(holder);
        runner.RunFrame();
    }
}

TEST_F(FrameLoopOrderTest, AConditionThatHidesItsOwnTaskEndsItWithoutResumingIt) {
    GameObject* holder = GameObject::Create("holder");
    Host* owner = holder->AddComponent<Host>();
    // Unarmed at the start so that the task really waits: a condition already true would not
    // suspend it at all.
    bool armed = false;
    auto waiting = [&]() -> Task {
        co_await WaitUntil([&] {
            if (!armed) return false;
            holder->SetActive(false);  // its tasks stop, this one included
            // The answer is true, yet the task must not resume, because by now it has been
            // stopped.
            return true;
        });
        journal.push_back("resumed");
    };
    TaskHandle h = owner->StartCoroutine(waiting());
    host->StartCoroutine(Ticking("other"));
    runner.RunFrames(2);
    armed = true;
    EXPECT_EQ(NextFrameJournal(), (Journal{"other"}));
    EXPECT_TRUE(h.IsStopped());
    EXPECT_EQ(NextFrameJournal(), (Journal{"other"}));
}

TEST_F(FrameLoopOrderTest, WaitersOnOneTaskResumeInStartOrderAndAStoppedOneStaysBehind) {
    TaskHandle work = host->StartCoroutine(Counted("work", 2));
    TaskHandle second;
    auto waiter = [&](std::string name, bool stopsSecond) -> Task {
        co_await work;
        journal.push_back(name + " " + std::to_string(Time::FrameCount()));
        // The second waiter would resume in this same frame; stopping it here takes its turn away,
        // while the third keeps its own.
        if (stopsSecond) second.Stop();
    };
    host->StartCoroutine(waiter("first", true));
    second = host->StartCoroutine(waiter("second", false));
    host->StartCoroutine(waiter("third", false));
    runner.RunFrames(3);
    EXPECT_EQ(journal, (Journal{"work", "work", "first 2", "third 2"}));
    EXPECT_TRUE(second.IsStopped());
}

TEST_F(FrameLoopOrderTest, NestedTasksWaitOnTimeConditionsAndHandles) {
    bool open = false;
    TaskHandle work = host->StartCoroutine(Counted("work", 8));  // ends in frame 8
    auto innermost = [&]() -> Task {
        co_await WaitUntil([&] { return open; });
        journal.push_back("opened " + std::to_string(Time::FrameCount()));
        co_await work;
        journal.push_back("work ended " + std::to_string(Time::FrameCount()));
    };
    auto inner = [&]() -> Task {
        co_await WaitSeconds(0.05f);  // due in frame 3
        journal.push_back("waited " + std::to_string(Time::FrameCount()));
        // Started in frame 3 while open is false, so it waits; open is set after frame 4 and seen
        // in frame 5.
        co_await innermost();
    };
    auto outer = [&]() -> Task {
        co_await inner();
        journal.push_back("outer " + std::to_string(Time::FrameCount()));
    };
    TaskHandle h = host->StartCoroutine(outer());
    runner.RunFrames(4);
    open = true;
    runner.RunFrames(5);
    // Removes only the entries equal to "work", eight in all, so "work ended 8" stays.
    std::erase(journal, "work");
    // The end of work in frame 8 passes through all the nested levels in that same frame, so outer
    // does not lag a frame per level.
    EXPECT_EQ(journal, (Journal{"waited 3", "opened 5", "work ended 8", "outer 8"}));
    EXPECT_TRUE(h.IsDone());
}

TEST_F(FrameLoopOrderTest, HidingStopsATaskWhileItWaitsInsideANestedTask) {
    GameObject* holder = GameObject::Create("holder");
    Host* owner = holder->AddComponent<Host>();
    auto inner = [&]() -> Task {
        for (;;) {
            journal.push_back("inner");
            co_await NextFrame();
        }
    };
    auto outer = [&]() -> Task {
        // The handle belongs to outer, but what is suspended is inner, which never ends by itself;
        // the stop has to reach through the nesting.
        co_await inner();
        journal.push_back("never");
    };
    TaskHandle h = owner->StartCoroutine(outer());
    runner.RunFrame();
    holder->SetActive(false);
    journal.clear();
    runner.RunFrames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(h.IsStopped());
}

// Notes each every-frame and fixed-step call; with `adds`, adds a noting component to another
// object in its first every-frame call.
class Noting : public Component {
public:
    // Neither pointer is owned: the journal and the object added to must outlive their use here.
    Noting(Journal* journal, GameObject* addTo = nullptr) : journal(journal), addTo(addTo) {}

protected:
    void OnFrame() override {
        journal->push_back(gameObject()->name());
        if (addTo != nullptr) {
            // The added component gets no addTo of its own, and clearing this one afterwards makes
            // it a single addition.
            addTo->AddComponent<Noting>(journal);
            addTo = nullptr;
        }
    }
    void OnFixedStep() override { journal->push_back(gameObject()->name() + " step"); }

private:
    Journal* journal;
    GameObject* addTo;
};

TEST_F(FrameLoopOrderTest, EveryFrameCallbacksKeepTreeOrderAsComponentsComeAndGo) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    a->AddComponent<Host>();
    b->AddComponent<Host>();  // overrides nothing: the loop learns that and skips it
    c->AddComponent<Host>();
    a->AddComponent<Noting>(&journal, b);
    c->AddComponent<Noting>(&journal);
    Time::SetTimeScale(0);  // no fixed steps: every-frame calls only
    EXPECT_EQ(NextFrameJournal(), (Journal{"a", "c"})) << "b's new component waits a frame";
    // b is called before c though its component was added last: the order follows the tree and not
    // the time of adding.
    EXPECT_EQ(NextFrameJournal(), (Journal{"a", "b", "c"}));
    GameObject* child = GameObject::Create("a child", a);
    child->AddComponent<Noting>(&journal);
    runner.RunFrame();
    EXPECT_EQ(NextFrameJournal(), (Journal{"a", "a child", "b", "c"}));
    b->SetActive(false);
    EXPECT_EQ(NextFrameJournal(), (Journal{"a", "a child", "c"}));
    GameObject::Destroy(a);
    runner.RunFrame();
    b->SetActive(true);
    EXPECT_EQ(NextFrameJournal(), (Journal{"b", "c"}));
    Time::SetTimeScale(1);
    runner.SetFramesPerSecond(50);  // exactly one fixed step a frame
    // The fixed steps of both objects come before the first every-frame call, and each pass keeps
    // tree order.
    EXPECT_EQ(NextFrameJournal(), (Journal{"b step", "c step", "b", "c"}));
}

}  // namespace
}  // namespace velmora::testing
