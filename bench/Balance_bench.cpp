// How fast each player model plays whole games headless, as velmora-balance plays them: one
// game per iteration, round the 33 levels of the three episodes, a fresh in-memory store each.
// Reports games per second on one core (the benchmark runs on one thread). The aim per model
// is its share of the balance run's budget: 100 games of every level of all three episodes
// with all three models (9,900 games) within 10 minutes on 15 cores, that is 3,300 games of a
// model in 3,000 core-seconds, 1.1 games a second per core.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "autoplay/balance/BalanceGame.h"
#include "content/packages/CachedVideos.h"
#include "platform/core/Log.h"

namespace velmora {
namespace {

constexpr int episodes = 3;
constexpr int levels = 11;

void BM_BalanceGame(benchmark::State& state, const std::string& model) {
    Log::SetEcho(false);
    std::int64_t games = 0;
    std::int64_t moves = 0;
    std::uint64_t seed = 1;
    int slot = 0;
    for (auto _ : state) {
        BalanceGameRequest request;
        request.episode = 1 + slot / levels;
        request.level = 1 + slot % levels;
        request.modelName = model;
        request.seed = seed;
        slot = (slot + 1) % (episodes * levels);
        if (slot == 0) ++seed;
        const BalanceGame game = PlayBalanceGame(request);
        if (!game.finished) {
            state.SkipWithError("a game did not reach its result");
            break;
        }
        moves += game.moves;
        ++games;
    }
    CachedVideos::Clear();
    state.counters["games_per_second_per_core"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["moves_per_game"] =
        games > 0 ? static_cast<double>(moves) / static_cast<double>(games) : 0.0;
}

BENCHMARK_CAPTURE(BM_BalanceGame, random, std::string("random"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);
BENCHMARK_CAPTURE(BM_BalanceGame, greedy, std::string("greedy"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);
BENCHMARK_CAPTURE(BM_BalanceGame, planner, std::string("planner"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
