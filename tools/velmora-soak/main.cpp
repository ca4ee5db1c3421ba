// Plays many headless autoplay games back to back in this one process, on a SQLite store in a
// data folder, and reads its own resident memory (VmRSS of /proc/self/status), the bytes the
// allocator holds for live blocks (mallinfo2) and its open file handles (/proc/self/fd) after
// every game, the warm-up games and at the end. It is the in-process twin of scripts/soak.sh
// (which watches `velmora --games N` from outside): resident memory that grows while the live
// blocks stay flat is the allocator's, not something the game keeps.
//
//   velmora-soak [--games N] [--seed N] [--data-dir DIR] [--direct [--level N]]
//                [--clear-audio-journal] [--forget-statistic] [--quiet]
//
// By default the games go through the real menu on one engine (AutoplayRun::totalGames); with
// --direct each game is started straight from the menu stand-in on an engine of its own.
// --clear-audio-journal empties the simulated audio's shared journal of plays after each game
// (the journal keeps the newest plays of the process, which a test reads back).
// --forget-statistic empties the saved statistic rows after each game: the menu's statistics
// window makes one row object for every saved game at each menu load, so the heap's high-water
// mark rises with the player's history; without it the run shows what grows besides.
// --quiet prints the figures every tenth of the run instead of after every game.

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_SOAK_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_SOAK_SANITIZER_HEAP 1
#endif
#endif
#ifdef VELMORA_SOAK_SANITIZER_HEAP
// The sanitizer runtime's count of live bytes (its allocator interface; not every compiler
// ships the header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "autoplay/AutoplayRuns.h"
#include "content/SaveManager.h"
#include "content/packages/CachedVideos.h"
#include "platform/core/Log.h"
#include "platform/desktop/SqlitePreferenceStore.h"
#include "platform/headless/SimulatedAudioJournal.h"
#include "platform/services/Preferences.h"

namespace {

struct Figures {
    long rssKib = -1;
    long liveKib = -1;
    long handles = -1;
};

Figures Measure() {
    Figures figures;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) figures.rssKib = std::atol(line.c_str() + 6);
    }
#ifdef VELMORA_SOAK_SANITIZER_HEAP
    // The sanitizer's allocator replaces the C library's, whose counts then read zero.
    figures.liveKib = static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 heap = ::mallinfo2();
    figures.liveKib = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
#endif
    std::error_code error;
    figures.handles = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        ++figures.handles;
    }
    // The listing itself holds one handle open while it runs.
    --figures.handles;
    return figures;
}

std::string Describe(const Figures& f) {
    return "VmRSS " + std::to_string(f.rssKib) + " KiB, live blocks " + std::to_string(f.liveKib) +
           " KiB, open handles " + std::to_string(f.handles);
}

int Number(const std::string& text, int fallback) {
    try {
        return std::stoi(text);
    } catch (...) {
        return fallback;
    }
}

// A transcript sink that calls back at each game's result line ("result ..." or
// "no result: ...") as the run writes it, so the flow through the menu (one call for every
// game) can be measured between its games.
class ResultWatch : public std::streambuf {
public:
    explicit ResultWatch(std::function<void(const std::string&)> onResult)
        : onResult(std::move(onResult)) {}

protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            return c;
        }
        if (line.rfind("result ", 0) == 0 || line.rfind("no result", 0) == 0) onResult(line);
        line.clear();
        return c;
    }

private:
    std::function<void(const std::string&)> onResult;
    std::string line;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace velmora;
    int games = 500, level = 2;
    std::uint64_t seed = 1;
    bool clearJournal = false, forgetStatistic = false, direct = false, quiet = false;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "velmora-soak-inprocess";
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--games" && hasValue) {
            games = Number(args[++i], -1);
        } else if (args[i] == "--level" && hasValue) {
            level = Number(args[++i], -1);
        } else if (args[i] == "--seed" && hasValue) {
            seed = static_cast<std::uint64_t>(Number(args[++i], 1));
        } else if (args[i] == "--data-dir" && hasValue) {
            data = args[++i];
        } else if (args[i] == "--clear-audio-journal") {
            clearJournal = true;
        } else if (args[i] == "--forget-statistic") {
            forgetStatistic = true;
        } else if (args[i] == "--direct") {
            direct = true;
        } else if (args[i] == "--quiet") {
            quiet = true;
        } else {
            std::cerr << "velmora-soak: unknown option " << args[i] << "\n";
            return 2;
        }
    }
    if (games < 1 || level < 1) {
        std::cerr << "velmora-soak: --games and --level need a positive number\n";
        return 2;
    }

    Log::SetEcho(false);
    std::error_code made;
    std::filesystem::create_directories(data, made);
    auto opened = SqlitePreferenceStore::Open(data / "store.sqlite");
    if (!opened.store) {
        std::cerr << "velmora-soak: the store could not be opened: " << opened.store.Error()
                  << "\n";
        return 1;
    }
    auto previous = Preferences::Install(std::move(opened.store).Value());

    const int warmup = games >= 50 ? games / 10 : 5 < games ? 5 : 1;
    const int every = quiet && games >= 10 ? games / 10 : 1;
    Figures atWarmup, atEnd;
    int played = 0, finished = 0;
    auto measureGame = [&](const std::string& line) {
        ++played;
        if (clearJournal) SimulatedAudioJournal::Shared().Clear();
        if (forgetStatistic) Preferences::SetString(SaveManager::statisticKey, "");
        if (line.rfind("result ", 0) == 0) ++finished;
        const Figures now = Measure();
        if (played == warmup) atWarmup = now;
        atEnd = now;
        if (played % every == 0) std::cout << "game " << played << ": " << Describe(now) << "\n";
    };
    ResultWatch watch(measureGame);
    std::ostream transcript(&watch);
    int status = 0;
    if (direct) {
        for (int game = 1; game <= games; ++game) {
            AutoplayRun run;
            run.level = level;
            run.seed = seed + static_cast<std::uint64_t>(game - 1);
            if (RunAutoplay(run, transcript) != 0) status = 1;
        }
    } else {
        AutoplayRun run;
        run.fromMenu = true;
        run.seed = seed;
        run.games = std::min(run.games, games);
        run.totalGames = games;
        status = RunAutoplay(run, transcript);
    }
    CachedVideos::Clear();
    Preferences::Install(std::move(previous));

    std::cout << finished << " of " << games << " games reached their result ("
              << (direct ? "each started directly" : "through the menu") << ")\n"
              << "after warm-up (game " << warmup << "): " << Describe(atWarmup) << "\n"
              << "at the end (game " << played << "): " << Describe(atEnd) << "\n"
              << "growth: VmRSS " << atEnd.rssKib - atWarmup.rssKib << " KiB, live blocks "
              << atEnd.liveKib - atWarmup.liveKib << " KiB, handles "
              << atEnd.handles - atWarmup.handles
              << (clearJournal ? ", audio journal cleared after each game" : "")
              << (forgetStatistic ? ", statistic rows emptied after each game" : "") << "\n";
    return status == 0 && finished == games ? 0 : 1;
}
