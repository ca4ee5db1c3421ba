// What one save costs the frame loop when another program holds the store's write lock (an
// open sqlite3 shell, a backup tool): the save must give up within a frame's budget and keep
// the value for later, never wait the lock out. For comparison, the same save uncontended.
//
// Counters: ms_per_save (aim: well under 16.7, one frame at 60 Hz), pending (values kept).

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/desktop/SqlitePreferenceStore.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

void BM_SaveWhileAnotherProgramHoldsTheLock(benchmark::State& state) {
    Log::SetEcho(false);
    const bool contended = state.range(0) != 0;
    std::string pattern = (fs::temp_directory_path() / "velmora-bench-store-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const fs::path file = fs::path(pattern) / "store.sqlite";
    {
        auto opened = SqlitePreferenceStore::Open(file);
        if (!opened.store) {
            state.SkipWithError(opened.store.Error().c_str());
            return;
        }
        sqlite3* other = nullptr;
        if (contended) {
            sqlite3_open(file.c_str(), &other);
            sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        }
        int value = 0;
        double seconds = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            opened.store.Value()->SetInt("Coins", ++value);
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.counters["pending"] = static_cast<double>(opened.store.Value()->PendingWrites());
        state.counters["ms_per_save"] = seconds * 1e3 / static_cast<double>(state.iterations());
        if (other != nullptr) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
    }
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
}

BENCHMARK(BM_SaveWhileAnotherProgramHoldsTheLock)
    ->ArgName("contended")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(50)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
