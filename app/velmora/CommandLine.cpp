/*
 * Turns the argument list into a CommandLine in one pass from left to right, and supplies the help
 * text. Each argument is looked up among the plain flags, then among the ranged whole numbers, and
 * last in a chain of options with rules of their own. An option with a value also consumes the
 * argument after it, so the loop index moves inside the body too. The first refusal ends the
 * parse, and the partly filled options are dropped with it.
 */
#include "CommandLine.h"

#include <charconv>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace velmora {
namespace {

// Succeeds only if from_chars uses up the whole text: "12" passes, while "12x", "", " 12" and
// "+12" fail, as does a number too large for T. A minus sign is read only for a signed T, so "-1"
// is refused for the unsigned seed.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

Result<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine o;
    // Both tables point at members of o, so o has to stay in place until the loop is over.
    const std::map<std::string, bool*> flags = {
        {"--help", &o.help},
        {"-h", &o.help},
        {"--headless", &o.headless},
        {"--autoplay", &o.autoplay},
        {"--developer", &o.developer},
        {"--json", &o.json},
        {"--check-layout", &o.checkLayout},
        {"--verbose", &o.verbose},
    };
    // Whole numbers within a range, named in the error when they are not.
    const std::map<std::string, std::tuple<int*, int, int>> ranged = {
        {"--episode", {&o.episode, 1, 3}},
        {"--level", {&o.level, 1, 11}},
        {"--games", {&o.games, 1, 100000}},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Stays bound to the option after value() has advanced i, so a refusal about a value still
        // names the option.
        const std::string& arg = arguments[i];
        if (auto flag = flags.find(arg); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        // A refusal of this option; its text names the option in its own words.
        auto refuse = [&arg](std::string text) { return Failure(std::move(text), arg); };
        // Moves i onto the value, so that the loop does not read it as an option next; an option
        // in last place is refused.
        auto value = [&]() -> Result<std::string> {
            if (i + 1 >= arguments.size()) return refuse("option " + arg + " needs a value");
            return Result<std::string>::Success(arguments[++i]);
        };
        if (auto r = ranged.find(arg); r != ranged.end()) {
            VELMORA_TRY_ASSIGN(v, value());
            auto [target, low, high] = r->second;
            int number = 0;
            // Both limits are inclusive, and the target is written only after the check: --level
            // 11 is stored, --level 12 is refused.
            if (!ParseNumber(v, number) || number < low || number > high) {
                return refuse(arg + " needs a whole number from " + std::to_string(low) + " to " +
                              std::to_string(high) + ", not " + v);
            }
            *target = number;
            // The number alone cannot tell a given --level 1 from the default.
            if (arg == "--episode" || arg == "--level") o.gameChosen = true;
            if (arg == "--games") o.gamesChosen = true;
        } else if (arg == "--seed") {
            VELMORA_TRY_ASSIGN(v, value());
            if (!ParseNumber(v, o.seed)) return refuse("--seed needs a whole number, not " + v);
            o.seedChosen = true;
        } else if (arg == "--frames") {
            VELMORA_TRY_ASSIGN(v, value());
            int frames = 0;
            if (!ParseNumber(v, frames) || frames <= 0) {
                return refuse("--frames needs a positive whole number, not " + v);
            }
            o.frames = frames;
        } else if (arg == "--size") {
            VELMORA_TRY_ASSIGN(v, value());
            const std::size_t x = v.find('x');
            int width = 0, height = 0;
            // The test for a missing x comes first because both substr calls rely on its position.
            // In 1280x720 it is at 4, giving 1280 and 720; 800x leaves an empty height and
            // 20x30x40 a height of 30x40, and neither parses.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), width) ||
                !ParseNumber(v.substr(x + 1), height) || width < 16 || height < 16 ||
                width > 8192 || height > 8192) {
                return refuse("--size needs WIDTHxHEIGHT in pixels, 16 to 8192 each, not " + v);
            }
            o.size = std::make_pair(width, height);
        } else if (arg == "--screenshots" || arg == "--data-dir" || arg == "--config-dir") {
            VELMORA_TRY_ASSIGN(v, value());
            (arg == "--screenshots" ? o.screenshots
             : arg == "--data-dir"  ? o.dataDir
                                    : o.configDir) = v;
        } else {
            return refuse("unknown option " + arg);
        }
    }
    // Reached only when every argument was accepted, so --help beside an unknown option is still a
    // refusal.
    return Result<CommandLine>::Success(std::move(o));
}

// The ranges and defaults are repeated here as plain text, so a change to the table in
// ParseCommandLine or to the initial values in CommandLine has to be made here as well.
std::string Usage() {
    return "Usage: velmora [options]\n"
           "  --headless          run without a window, on a simulated clock\n"
           "  --autoplay          let the built-in player play; without --headless it walks\n"
           "                      through every screen in a window, by mouse events\n"
           "  --seed N            seed of the game's random numbers (headless: default 1;\n"
           "                      in a window: a fresh one each launch, written to the log)\n"
           "  --episode N         episode 1 to 3 (default 1); in a window, starts it at once\n"
           "  --level N           level 1 to 11 (default 1); in a window, starts it at once\n"
           "  --games N           autoplay: games played back to back (default 1); through\n"
           "                      the menu, the games in all, going back to the menu and\n"
           "                      choosing an open level between visits (default one visit)\n"
           "  --json              autoplay: the transcript as JSON lines\n"
           "  --frames N          stop after N frames\n"
           "  --screenshots DIR   write screenshots into DIR; through the menu, first one of\n"
           "                      every screen of the game (DIR/screens/<screen>.png)\n"
           "  --size WxH          the screen's (or the autoplay window's) size in pixels\n"
           "                      (default 1920x1080)\n"
           "  --check-layout      walk every screen and list what does not fit, overlaps or\n"
           "                      sticks out (exceptions in data/layouts/layout-exceptions.json)\n"
           "  --data-dir DIR      where progress, packages and analytics are kept\n"
           "  --config-dir DIR    where the settings file is kept\n"
           "  --developer         developer tools (log overlay, frame counter, key chords)\n"
           "  --verbose           every log line on the terminal, not only warnings and errors\n"
           "  -h, --help          show this help\n";
}

}  // namespace velmora
