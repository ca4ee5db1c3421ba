// Plays many headless autoplay games back to back in this one process, on a SQLite store in a
// data folder, and reads its own resident memory (VmRSS of /proc/self/status) and open file
// handles (/proc/self/fd) after the warm-up games and at the end. It is the in-process twin of
// scripts/soak.sh (which watches `velmora --games N` from outside): here a game's state can be
// cleared between games, to tell what grows.
//
//   velmora-soak [--games N] [--level N] [--seed N] [--data-dir DIR] [--clear-audio-journal]
//
// --clear-audio-journal empties the simulated audio's shared journal of plays before each
// game; the journal keeps every sound played in the process, which a test reads back but a
// long run only accumulates.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "content/packages/CachedVideos.h"
#include "platform/core/Log.h"
#include "platform/desktop/SqlitePreferenceStore.h"
#include "platform/headless/SimulatedAudioJournal.h"
#include "platform/services/Preferences.h"
#include "shell/AutoPlayer.h"

namespace {

struct Figures {
    long rssKib = -1;
    long handles = -1;
};

Figures Measure() {
    Figures figures;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) figures.rssKib = std::atol(line.c_str() + 6);
    }
    std::error_code error;
    figures.handles = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        ++figures.handles;
    }
    // The listing itself holds one handle open while it runs.
    return {figures.rssKib, figures.handles - 1};
}

int Number(const std::string& text, int fallback) {
    try {
        return std::stoi(text);
    } catch (...) {
        return fallback;
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velmora;
    int games = 500, level = 2;
    std::uint64_t seed = 1;
    bool clearJournal = false;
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
    auto opened = SqlitePreferenceStore::Open(data / "store.sqlite");
    if (!opened.store) {
        std::cerr << "velmora-soak: the store could not be opened: " << opened.error << "\n";
        return 1;
    }
    auto previous = Preferences::Install(std::move(opened.store));

    const int warmup = games >= 50 ? games / 10 : 5 < games ? 5 : 1;
    Figures atWarmup, atEnd;
    int finished = 0;
    for (int game = 1; game <= games; ++game) {
        if (clearJournal) SimulatedAudioJournal::Shared().Clear();
        AutoplayRun run;
        run.level = level;
        run.seed = seed + static_cast<std::uint64_t>(game - 1);
        std::ostringstream transcript;
        if (RunAutoplay(run, transcript) == 0) ++finished;
        if (game == warmup) atWarmup = Measure();
        if (game % (games >= 10 ? games / 10 : 1) == 0) {
            const Figures now = Measure();
            std::cout << "game " << game << ": VmRSS " << now.rssKib << " KiB, open handles "
                      << now.handles << "\n";
        }
    }
    atEnd = Measure();
    CachedVideos::Clear();
    Preferences::Install(std::move(previous));

    const long growth = atEnd.rssKib - atWarmup.rssKib;
    std::cout << finished << " of " << games << " games reached their result\n"
              << "after warm-up (game " << warmup << "): VmRSS " << atWarmup.rssKib
              << " KiB, open handles " << atWarmup.handles << "\n"
              << "at the end (game " << games << "): VmRSS " << atEnd.rssKib
              << " KiB, open handles " << atEnd.handles << "\n"
              << "growth: " << growth << " KiB, handles " << atEnd.handles - atWarmup.handles
              << (clearJournal ? " (audio journal cleared before each game)\n" : "\n");
    return finished == games ? 0 : 1;
}
