// The game's entry point: it reads the command line, sets up the services of a run and hands
// over to a window, or, with --headless, to the simulated clock (with --autoplay, to the bot).
// Without a display the window cannot open; the game then says so and plays itself headless.

#include <iostream>
#include <string>
#include <vector>

#include "app/velmora/CommandLine.h"
#include "app/velmora/GameServices.h"
#include "app/velmora/Runs.h"
#include "app/velmora/UserFolders.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
    using namespace velmora;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CommandLineResult parsed = ParseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::cerr << "velmora: " << parsed.error << "\n" << Usage();
        return 2;
    }
    const CommandLine& options = parsed.options;
    if (options.help) {
        std::cout << Usage();
        return 0;
    }
    Log::SetEchoInformation(options.verbose);
    UserFolders folders = ResolveUserFolders(options.dataDir, options.configDir);
    GameServices services(folders, options.developer, std::cerr);
    if (!services.error().empty()) {
        std::cerr << "velmora: " << services.error() << "\n";
        return 1;
    }
    if (options.headless) return RunHeadless(options, std::cout);
    std::string windowError;
    int status = RunInWindow(options, services.settings(), windowError);
    if (windowError.empty()) return status;
    std::cerr << "velmora: " << windowError << "; playing headless instead\n";
    CommandLine headless = options;
    headless.headless = true;
    headless.autoplay = true;
    return RunHeadless(headless, std::cout);
}
