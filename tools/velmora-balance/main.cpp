// velmora-balance: how hard each level plays. For every episode and level it has the seeded bot
// play many whole games headless (the game chosen directly, without the menu), each with a fresh
// saved state, and reports the win rate, the mean number of moves and the mean final score as a
// table, and the win rate per level as a PNG plot, one line per episode.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "content/packages/CachedVideos.h"
#include "platform/core/Log.h"
#include "platform/desktop/SdlTextPainter.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "shell/AutoPlayer.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
constexpr int episodes = 3;
constexpr int levels = 11;
// A whole game takes well under 20,000 frames; one that has not ended by this counts as stuck.
constexpr std::int64_t frameLimit = 60'000;

constexpr std::string_view Usage =
    "Usage: velmora-balance [--games N] [--seed S] [--plot FILE]\n"
    "\n"
    "Plays N seeded headless games (seeds S, S+1, ...) of every level of every episode with\n"
    "the bot, each from a fresh saved state, and prints a table of the win rate, the mean\n"
    "number of moves and the mean final score per level. The win rate per level is drawn as a\n"
    "PNG plot, one line per episode.\n"
    "\n"
    "Options:\n"
    "  --games N    games per level, 1 to 10000 (default 20)\n"
    "  --seed S     the first game's seed (default 1)\n"
    "  --plot FILE  where the plot goes (default velmora-balance.png)\n"
    "  --verbose    echo the games' log lines\n"
    "  --help       show this text\n";

struct Options {
    int games = 20;
    std::uint64_t seed = 1;
    fs::path plot = "velmora-balance.png";
    bool verbose = false;
};

struct LevelStats {
    int episode = 0;
    int level = 0;
    int games = 0;
    int wins = 0;
    int stuck = 0;  // games that reached no result
    double moves = 0;
    double score = 0;
    float goal = 0;

    double WinRate() const { return games > 0 ? static_cast<double>(wins) / games : 0; }
};

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// False with a message on stderr for arguments that do not parse.
bool ParseArguments(const std::vector<std::string_view>& arguments, Options& options) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view name = arguments[i];
        if (name == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (name != "--games" && name != "--seed" && name != "--plot") {
            std::fprintf(stderr, "velmora-balance: unknown option %.*s\n",
                         static_cast<int>(name.size()), name.data());
            return false;
        }
        if (i + 1 >= arguments.size()) {
            std::fprintf(stderr, "velmora-balance: %.*s needs a value\n",
                         static_cast<int>(name.size()), name.data());
            return false;
        }
        const std::string_view value = arguments[++i];
        if (name == "--games") {
            if (!ParseNumber(value, options.games) || options.games < 1 || options.games > 10000) {
                std::fputs("velmora-balance: --games must be a whole number from 1 to 10000\n",
                           stderr);
                return false;
            }
        } else if (name == "--seed") {
            if (!ParseNumber(value, options.seed)) {
                std::fputs("velmora-balance: --seed must be a whole number\n", stderr);
                return false;
            }
        } else {
            options.plot = fs::path(value);
        }
    }
    return true;
}

LevelStats PlayLevel(int episode, int level, const Options& options) {
    LevelStats stats;
    stats.episode = episode;
    stats.level = level;
    for (int game = 0; game < options.games; ++game) {
        // Every game starts as a first start would: nothing saved, nothing unlocked.
        Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        AutoplayRun run;
        run.episode = episode;
        run.level = level;
        run.seed = options.seed + static_cast<std::uint64_t>(game);
        run.maxFrames = frameLimit;
        AutoplayResult result;
        run.resultOut = &result;
        std::ostringstream transcript;
        RunAutoplay(run, transcript);
        ++stats.games;
        if (!result.finished || !result.result) {
            ++stats.stuck;
        } else if (*result.result == GameResultType::Win ||
                   *result.result == GameResultType::WinHard) {
            ++stats.wins;
        }
        stats.moves += result.moves;
        stats.score += result.score;
        stats.goal = result.goal;
    }
    if (stats.games > 0) {
        stats.moves /= stats.games;
        stats.score /= stats.games;
    }
    return stats;
}

void PrintTable(const std::vector<LevelStats>& table, int games) {
    std::printf("velmora-balance: %d games per level\n\n", games);
    std::printf("episode  level  games  wins  win rate  mean moves  mean score  goal  stuck\n");
    for (const LevelStats& s : table) {
        std::printf("%7d  %5d  %5d  %4d  %7.1f%%  %10.1f  %10.1f  %4.0f  %5d\n", s.episode, s.level,
                    s.games, s.wins, 100.0 * s.WinRate(), s.moves, s.score,
                    static_cast<double>(s.goal), s.stuck);
    }
}

// ---- The plot ----

constexpr int plotWidth = 960;
constexpr int plotHeight = 600;
constexpr int left = 90, right = 190, top = 60, bottom = 80;

struct Rgb {
    Uint8 r, g, b;
};
constexpr Rgb episodeColors[episodes] = {{29, 147, 186}, {224, 86, 155}, {242, 160, 61}};

int XOf(int level) {
    return left + (level - 1) * (plotWidth - left - right) / (levels - 1);
}

int YOf(double rate) {
    return top + static_cast<int>((1.0 - rate) * (plotHeight - top - bottom) + 0.5);
}

void ThickLine(SDL_Renderer* renderer, int x1, int y1, int x2, int y2) {
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy)
            SDL_RenderDrawLine(renderer, x1 + dx, y1 + dy, x2 + dx, y2 + dy);
    }
}

// Returns an empty text on success, or why the plot could not be written.
std::string WritePlot(const std::vector<LevelStats>& table, int games, const fs::path& file) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, plotWidth, plotHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return std::string("cannot make the picture: ") + SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        SDL_FreeSurface(surface);
        return std::string("cannot draw the picture: ") + SDL_GetError();
    }
    std::string problem;
    {
        SdlTextPainter text(renderer);
        const Color ink{0.15f, 0.17f, 0.22f, 1};
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        // Grid and axes.
        for (int step = 0; step <= 4; ++step) {
            const double rate = step / 4.0;
            const Uint8 shade = step == 0 ? 60 : 220;
            SDL_SetRenderDrawColor(renderer, shade, shade, shade, 255);
            SDL_RenderDrawLine(renderer, left, YOf(rate), plotWidth - right, YOf(rate));
            text.PaintCentred(std::to_string(step * 25) + "%", 16, left - 35, YOf(rate), ink);
        }
        SDL_SetRenderDrawColor(renderer, 60, 60, 60, 255);
        SDL_RenderDrawLine(renderer, left, top, left, YOf(0));
        for (int level = 1; level <= levels; ++level) {
            SDL_RenderDrawLine(renderer, XOf(level), YOf(0), XOf(level), YOf(0) + 6);
            text.PaintCentred(std::to_string(level), 16, XOf(level), YOf(0) + 20, ink);
        }
        text.PaintCentred("level", 18, (left + plotWidth - right) / 2, plotHeight - 25, ink);
        text.PaintCentred("Win rate per level (" + std::to_string(games) + " games each)", 22,
                          plotWidth / 2, top / 2, ink);
        // One line per episode, a square at each level, and the legend.
        for (int episode = 1; episode <= episodes; ++episode) {
            const Rgb color = episodeColors[episode - 1];
            SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
            std::vector<SDL_Point> points;
            for (const LevelStats& s : table) {
                if (s.episode == episode) points.push_back({XOf(s.level), YOf(s.WinRate())});
            }
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                ThickLine(renderer, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
            }
            for (const SDL_Point& p : points) {
                const SDL_Rect mark{p.x - 4, p.y - 4, 9, 9};
                SDL_RenderFillRect(renderer, &mark);
            }
            const int legendY = top + 20 + (episode - 1) * 34;
            const SDL_Rect swatch{plotWidth - right + 30, legendY - 8, 28, 16};
            SDL_RenderFillRect(renderer, &swatch);
            text.PaintCentred("Episode " + std::to_string(episode), 16, plotWidth - right + 110,
                              legendY, ink);
        }
        SDL_RenderPresent(renderer);
        std::error_code error;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
        if (IMG_SavePNG(surface, file.string().c_str()) != 0) {
            problem = std::string("cannot write ") + file.string() + ": " + IMG_GetError();
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return problem;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
        std::fputs(Usage.data(), stdout);
        return 0;
    }
    Options options;
    if (!ParseArguments(arguments, options)) {
        std::fputs(Usage.data(), stderr);
        return ExitUsage;
    }
    // Thousands of games would bury the table under their log lines.
    Log::SetEcho(options.verbose);
    auto previous = Preferences::Install(std::make_unique<MemoryPreferenceStore>());

    // A progress line only where someone watches it.
    const bool progress = ::isatty(STDERR_FILENO) != 0;
    std::vector<LevelStats> table;
    for (int episode = 1; episode <= episodes; ++episode) {
        for (int level = 1; level <= levels; ++level) {
            table.push_back(PlayLevel(episode, level, options));
            if (progress) {
                std::fprintf(stderr, "\rvelmora-balance: episode %d, level %2d done", episode,
                             level);
            }
        }
    }
    if (progress) std::fputs("\n", stderr);
    CachedVideos::Clear();
    Preferences::Install(std::move(previous));

    PrintTable(table, options.games);
    const std::string problem = WritePlot(table, options.games, options.plot);
    if (!problem.empty()) {
        std::fprintf(stderr, "velmora-balance: %s\n", problem.c_str());
        return ExitFailure;
    }
    std::printf("\nplot: %s\n", options.plot.string().c_str());
    int stuck = 0;
    for (const LevelStats& s : table) stuck += s.stuck;
    return stuck > 0 ? ExitFailure : 0;
}
