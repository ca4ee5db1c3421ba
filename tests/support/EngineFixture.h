#pragma once
// A fresh engine on a simulated 60 fps clock for each test.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessRunner.h"
#include "shell/SceneRegistry.h"

namespace velmora::testing {

// The engine is torn down in TearDown, before the members of derived fixtures (journals the
// destroy callbacks still write to) go away.
class EngineTest : public ::testing::Test {
protected:
    // The layers' callouts are wired as the scene flow wires them when it starts; the previous
    // test's engine reset them when it ended.
    EngineTest() { SceneRegistry::InstallCallouts(); }
    void TearDown() override { owned.reset(); }

    // Frames paced with a short real sleep, for work that runs in real time on a worker (a
    // download, a package opening) while the frames run on the simulated clock. Bounded in
    // frames and in wall time; says whether the condition came true.
    bool RunPaced(const std::function<bool()>& condition, int maxFrames = 3000,
                  std::chrono::seconds wallLimit = std::chrono::seconds(30)) {
        const auto until = std::chrono::steady_clock::now() + wallLimit;
        for (int frame = 0; frame < maxFrames && std::chrono::steady_clock::now() < until;
             ++frame) {
            if (condition()) return true;
            runner.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    std::unique_ptr<Engine> owned = std::make_unique<Engine>();
    Engine& engine = *owned;
    HeadlessRunner runner{engine};
};

// Records every callback it receives into a shared journal as "name:callback".
class Probe : public Component {
public:
    explicit Probe(std::vector<std::string>* journal) : journal(journal) {}
    int frames = 0;
    int fixedSteps = 0;

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { ++frames; }
    void OnFixedStep() override { ++fixedSteps; }
    void OnSceneLoaded(int index) override { Note("loaded" + std::to_string(index)); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const std::string& what) { journal->push_back(gameObject()->name() + ":" + what); }
    std::vector<std::string>* journal;
};

// A component with nothing of its own, to start tasks on.
class Host : public Component {};

}  // namespace velmora::testing
