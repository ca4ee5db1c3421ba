// How fast a whole game plays headless: the seeded bot plays one level from the menu stand-in
// to the final window per iteration, on a fresh in-memory store. Reports simulated seconds
// (frames at the simulated 60 fps) per wall second; the aim is at least 1000 times real time,
// so that a soak of hundreds of games stays a matter of minutes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "autoplay/AutoplayRuns.h"
#include "content/packages/CachedVideos.h"
#include "platform/core/Log.h"
#include "platform/headless/SimulatedAudioJournal.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"

namespace velmora {
namespace {

void BM_AutoplayWholeGame(benchmark::State& state) {
    Log::SetEcho(false);
    std::int64_t frames = 0;
    std::int64_t games = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        auto previous = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        CachedVideos::Clear();
        // The shared journal of simulated sound plays would otherwise grow with every game.
        SimulatedAudioJournal::Shared().Clear();
        AutoplayResult result;
        AutoplayRun run;
        run.episode = 1;
        run.level = static_cast<int>(state.range(0));
        run.seed = seed++;
        run.resultOut = &result;
        std::ostringstream transcript;
        if (RunAutoplay(run, transcript) != 0) {
            Preferences::Install(std::move(previous));
            state.SkipWithError(("the game did not finish: " + result.problem).c_str());
            break;
        }
        frames += result.frames;
        ++games;
        Preferences::Install(std::move(previous));
    }
    CachedVideos::Clear();
    const double simulatedSeconds = static_cast<double>(frames) / 60.0;
    state.counters["frames_per_game"] =
        games > 0 ? static_cast<double>(frames) / static_cast<double>(games) : 0.0;
    state.counters["sim_x_realtime"] =
        benchmark::Counter(simulatedSeconds, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_AutoplayWholeGame)->Arg(1)->Arg(11)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
