// velmora-balance: how hard each level plays, for players of every skill. For every player
// model asked for, every episode and every level it has the bot play many whole games headless
// (the game chosen directly, without the menu, each from a fresh saved state, every move
// tapped through the real game's tap path), on as many processes as there are cores. It prints
// one table (games, wins, the win rate with its 95 % interval, mean moves, mean score, goal per
// episode, level and model), the warnings a designer should read, and draws the win rates as
// a PNG plot, one panel per episode and one curve per model.

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "BalancePlot.h"
#include "GameWorkers.h"
#include "autoplay/balance/BalanceGame.h"
#include "autoplay/balance/BalanceTable.h"
#include "autoplay/players/PlayerModels.h"
#include "platform/core/Log.h"
#include "platform/core/Result.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
constexpr int episodes = 3;
constexpr int levels = 11;

constexpr std::string_view Usage =
    "Usage: velmora-balance [--games N] [--seed S] [--players LIST] [--jobs J] [--plot FILE]\n"
    "\n"
    "Plays N seeded headless games (seeds S, S+1, ...) of every level of every episode with\n"
    "each player model, each game from a fresh saved state, and prints a table of the games,\n"
    "the wins, the win rate with its 95% interval, the mean number of moves and the mean final\n"
    "score per episode, level and model, then the warnings: a level no model wins, a level\n"
    "the best model wins clearly more often than the one before it, a level where random wins\n"
    "as often as planner. The win rates are drawn as a PNG plot, one curve per model.\n"
    "\n"
    "Options:\n"
    "  --games N       games per level and model, 1 to 10000 (default 20)\n"
    "  --seed S        the first game's seed (default 1)\n"
    "  --players LIST  the models, separated by commas: random (uniform choices), greedy\n"
    "                  (best expected points per stamina), planner (plays the rest of the\n"
    "                  game ahead in a model of the rules) (default random,greedy,planner)\n"
    "  --jobs J        processes that play games at once (default: one per core)\n"
    "  --plot FILE     where the plot goes (default velmora-balance.png)\n"
    "  --verbose       echo the games' log lines\n"
    "  --help          show this text\n";

struct Options {
    int games = 20;
    std::uint64_t seed = 1;
    std::vector<std::string> players = PlayerModelNames();
    int jobs = 0;  // 0: one per core
    fs::path plot = "velmora-balance.png";
    bool verbose = false;
};

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The models of a comma-separated list; a name no model has, an empty list or a model named
// twice is refused.
Result<std::vector<std::string>> ParsePlayers(std::string_view list) {
    std::vector<std::string> players;
    const auto& known = PlayerModelNames();
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string name(list.substr(start, comma - start));
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            return Failure("--players knows random, greedy and planner, not \"" + name + "\"",
                           "--players");
        }
        if (std::find(players.begin(), players.end(), name) != players.end()) {
            return Failure("--players names " + name + " twice", "--players");
        }
        players.push_back(name);
        start = comma + 1;
    }
    return Result<std::vector<std::string>>::Success(std::move(players));
}

// The options, or the first refusal, placed at the option it is about.
Result<Options> ParseArguments(const std::vector<std::string_view>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view name = arguments[i];
        if (name == "--verbose") {
            options.verbose = true;
            continue;
        }
        auto refuse = [&name](const std::string& what) {
            return Failure(std::string(name) + what, std::string(name));
        };
        if (name != "--games" && name != "--seed" && name != "--plot" && name != "--players" &&
            name != "--jobs") {
            return Failure("unknown option " + std::string(name), std::string(name));
        }
        if (i + 1 >= arguments.size()) return refuse(" needs a value");
        const std::string_view value = arguments[++i];
        if (name == "--games") {
            if (!ParseNumber(value, options.games) || options.games < 1 || options.games > 10000) {
                return refuse(" must be a whole number from 1 to 10000");
            }
        } else if (name == "--seed") {
            if (!ParseNumber(value, options.seed)) return refuse(" must be a whole number");
        } else if (name == "--players") {
            VELMORA_TRY_ASSIGN(players, ParsePlayers(value));
            options.players = std::move(players);
        } else if (name == "--jobs") {
            if (!ParseNumber(value, options.jobs) || options.jobs < 1 || options.jobs > 1024) {
                return refuse(" must be a whole number from 1 to 1024");
            }
        } else {
            options.plot = fs::path(value);
        }
    }
    return Result<Options>::Success(std::move(options));
}

// Every game of the run. The planner's games take longest, so they go first: the cheap games
// then fill the workers' last minutes evenly.
std::vector<BalanceGameRequest> Requests(const Options& options) {
    std::vector<int> order(options.players.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return (options.players[a] == "planner") > (options.players[b] == "planner");
    });
    std::vector<BalanceGameRequest> requests;
    for (int model : order) {
        for (int episode = 1; episode <= episodes; ++episode) {
            for (int level = 1; level <= levels; ++level) {
                for (int game = 0; game < options.games; ++game) {
                    BalanceGameRequest request;
                    request.episode = episode;
                    request.level = level;
                    request.model = model;
                    request.modelName = options.players[static_cast<std::size_t>(model)];
                    // The same seeds for every model: each meets the same layouts of areas.
                    request.seed = options.seed + static_cast<std::uint64_t>(game);
                    requests.push_back(request);
                }
            }
        }
    }
    return requests;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
        std::fputs(Usage.data(), stdout);
        return 0;
    }
    Result<Options> parsed = ParseArguments(arguments);
    if (!parsed) {
        std::fprintf(stderr, "velmora-balance: %s\n", parsed.Error().c_str());
        std::fputs(Usage.data(), stderr);
        return ExitUsage;
    }
    Options options = std::move(parsed).Value();
    if (options.jobs == 0) {
        options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    // Thousands of games would bury the table under their log lines.
    Log::SetEcho(options.verbose);
    auto previous = Preferences::Install(std::make_unique<MemoryPreferenceStore>());

    const std::vector<BalanceGameRequest> requests = Requests(options);
    BalanceTable table(options.players, episodes, levels);
    // A progress line only where someone watches it.
    const bool progress = ::isatty(STDERR_FILENO) != 0;
    std::size_t done = 0;
    const auto start = std::chrono::steady_clock::now();
    const WorkerRun run = PlayOnWorkers(requests, options.jobs, [&](const BalanceGame& game) {
        table.Add(game);
        ++done;
        if (progress && (done % 50 == 0 || done == requests.size())) {
            std::fprintf(stderr, "\rvelmora-balance: %zu of %zu games", done, requests.size());
        }
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (progress) std::fputs("\n", stderr);
    Preferences::Install(std::move(previous));
    table.Finish();

    std::printf(
        "velmora-balance: %d games per level and model, %zu games on %d processes in "
        "%.1f s\n\n",
        options.games, run.games.size(), options.jobs, seconds);
    std::fputs(table.Text().c_str(), stdout);
    const std::vector<std::string> warnings = table.Warnings();
    std::printf("\nwarnings: %zu\n", warnings.size());
    for (const std::string& warning : warnings) std::printf("warning: %s\n", warning.c_str());

    int status = 0;
    if (!run.problem.empty()) {
        std::fprintf(stderr, "velmora-balance: %s\n", run.problem.c_str());
        status = ExitFailure;
    }
    const Status plotted = WriteBalancePlot(table, episodes, levels, options.games, options.plot);
    if (!plotted) {
        std::fprintf(stderr, "velmora-balance: %s\n", plotted.Error().c_str());
        return ExitFailure;
    }
    std::printf("\nplot: %s\n", options.plot.string().c_str());
    int stuck = 0;
    for (const BalanceRow& row : table.Rows()) stuck += row.stuck;
    if (stuck > 0) status = ExitFailure;
    return status;
}
