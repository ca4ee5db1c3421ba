#pragma once
// The game's command-line options. Unknown options and missing values are errors that name the
// option; the game then prints the usage and exits with status 2.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Result.h"

namespace velmora {

struct CommandLine {
    bool help = false;
    bool headless = false;
    bool autoplay = false;
    bool developer = false;
    std::uint64_t seed = 1;
    // --seed was given: a window plays with it instead of a fresh seed per launch.
    bool seedChosen = false;
    bool verbose = false;       // information lines on the terminal too, not only in the log file
    std::optional<int> frames;  // stop after this many frames (headless)
    int episode = 1;            // 1 to 3, as the menu numbers them
    int level = 1;              // 1 to 11
    // Either of the two was given: the window starts that game at once instead of the menu.
    bool gameChosen = false;
    int games = 1;  // autoplay: games played back to back
    // --games was given: through the menu, the games in all instead of one visit's.
    bool gamesChosen = false;
    bool json = false;  // autoplay: transcript as JSON lines
    std::optional<std::string> screenshots;
    // --size WxH: the headless screen's size in pixels (the screenshots' size).
    std::optional<std::pair<int, int>> size;
    // --check-layout: walk every screen and report what the layout check finds.
    bool checkLayout = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> configDir;
};

// The options, or the first refusal: its text as the game prints it ("option --seed needs a
// value"), placed at the option it is about.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments);
std::string Usage();

}  // namespace velmora
