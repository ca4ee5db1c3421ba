// How fast the headless engine runs frames: a scene of N objects, each with a component whose
// frame task waits a frame at a time, the same with tasks that sit in a long wait (most of a
// game's tasks at any moment), and (for comparison) the same objects with every-frame callbacks
// only. Reports frames per wall second and simulated seconds per wall second at the
// simulated 60 fps.

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessRunner.h"

namespace velmora {
namespace {

class Ticker : public Component {
public:
    int ticks = 0;

protected:
    void OnFirstFrame() override { StartCoroutine(Tick()); }

private:
    Task Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

class Sleeper : public Component {
protected:
    void OnFirstFrame() override { StartCoroutine(Sleep()); }

private:
    static Task Sleep() {
        for (;;) co_await WaitSeconds(1e6f);
    }
};

class Counter : public Component {
public:
    int frames = 0;

protected:
    void OnFrame() override { ++frames; }
};

template <class C>
void RunScene(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    HeadlessRunner runner(engine);
    const auto objects = static_cast<int>(state.range(0));
    engine.RegisterScene(0, [objects] {
        GameObject* root = GameObject::Create("root");
        for (int i = 0; i < objects; ++i) GameObject::Create("o", root)->AddComponent<C>();
    });
    engine.LoadScene(0);
    runner.RunFrame();
    for (auto _ : state) runner.RunFrame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["sim_x_realtime"] =
        benchmark::Counter(frames * runner.FrameSeconds(), benchmark::Counter::kIsRate);
}

void BM_FrameLoopWithTasks(benchmark::State& state) {
    RunScene<Ticker>(state);
}
void BM_FrameLoopWithWaitingTasks(benchmark::State& state) {
    RunScene<Sleeper>(state);
}
void BM_FrameLoopWithCallbacks(benchmark::State& state) {
    RunScene<Counter>(state);
}

BENCHMARK(BM_FrameLoopWithTasks)->Arg(0)->Arg(50)->Arg(500);
BENCHMARK(BM_FrameLoopWithWaitingTasks)->Arg(500);
BENCHMARK(BM_FrameLoopWithCallbacks)->Arg(500);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
