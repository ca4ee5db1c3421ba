#include "CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

namespace velmora {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineResult result;
    CommandLine& o = result.options;
    const std::map<std::string, bool*> flags = {
        {"--help", &o.help},           {"-h", &o.help},
        {"--headless", &o.headless},   {"--autoplay", &o.autoplay},
        {"--developer", &o.developer},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (auto flag = flags.find(arg); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        auto value = [&]() -> const std::string* {
            if (i + 1 >= arguments.size()) {
                result.error = "option " + arg + " needs a value";
                return nullptr;
            }
            return &arguments[++i];
        };
        if (arg == "--seed") {
            const std::string* v = value();
            if (v == nullptr) return result;
            if (!ParseNumber(*v, o.seed)) result.error = "--seed needs a whole number, not " + *v;
        } else if (arg == "--frames") {
            const std::string* v = value();
            if (v == nullptr) return result;
            int frames = 0;
            if (!ParseNumber(*v, frames) || frames <= 0) {
                result.error = "--frames needs a positive whole number, not " + *v;
            } else {
                o.frames = frames;
            }
        } else if (arg == "--screenshots" || arg == "--data-dir" || arg == "--config-dir") {
            const std::string* v = value();
            if (v == nullptr) return result;
            (arg == "--screenshots" ? o.screenshots
             : arg == "--data-dir"  ? o.dataDir
                                    : o.configDir) = *v;
        } else {
            result.error = "unknown option " + arg;
        }
        if (!result.error.empty()) return result;
    }
    return result;
}

std::string Usage() {
    return "Usage: velmora [options]\n"
           "  --headless          run without a window, on a simulated clock\n"
           "  --autoplay          let the built-in player play (headless)\n"
           "  --seed N            seed of the game's random numbers (default 1)\n"
           "  --frames N          stop after N frames\n"
           "  --screenshots DIR   write screenshots into DIR\n"
           "  --data-dir DIR      where progress, packages and analytics are kept\n"
           "  --config-dir DIR    where the settings file is kept\n"
           "  --developer         developer tools (log overlay, frame counter, key chords)\n"
           "  -h, --help          show this help\n";
}

}  // namespace velmora
