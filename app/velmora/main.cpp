// The game's entry point: it reads the command line, takes the data folder for this run alone,
// sets up the services of a run and hands over to a window, or, with --headless, to the
// simulated clock (with --autoplay, to the bot). Without a display the window cannot open; the
// game then says so and exits: it plays itself only when asked to.

#include <iostream>
#include <string>
#include <vector>

#include "app/velmora/CommandLine.h"
#include "app/velmora/GameServices.h"
#include "app/velmora/Runs.h"
#include "app/velmora/UserFolders.h"
#include "platform/core/Log.h"
#include "platform/desktop/DataFolderLock.h"

int main(int argc, char** argv) {
    using namespace velmora;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const Result<CommandLine> parsed = ParseCommandLine(arguments);
    if (!parsed) {
        std::cerr << "velmora: " << parsed.Error() << "\n" << Usage();
        return 2;
    }
    const CommandLine& options = parsed.Value();
    if (options.help) {
        std::cout << Usage();
        return 0;
    }
    Log::SetEchoInformation(options.verbose);
    UserFolders folders = ResolveUserFolders(options.dataDir, options.configDir);
    // A second game on the same folder (a double click) would share the store and packages.
    DataFolderLock lock = DataFolderLock::Take(folders.data);
    if (lock.outcome() != DataFolderLock::Outcome::Held) {
        std::cerr << "velmora: " << lock.error() << "\n";
        return lock.outcome() == DataFolderLock::Outcome::HeldElsewhere ? 3 : 1;
    }
    GameServices services(folders, options.developer, !options.headless, std::cerr);
    if (!services.error().empty()) {
        std::cerr << "velmora: " << services.error() << "\n";
        return 1;
    }
    if (options.headless) return RunHeadless(options, std::cout);
    std::string windowError;
    int status = RunInWindow(options, services.settings(), windowError);
    if (windowError.empty()) return status;
    std::cerr << "velmora: no window can be opened (" << windowError
              << "); the game needs a display. To watch it play itself without one, run "
                 "velmora --headless --autoplay\n";
    return 4;
}
