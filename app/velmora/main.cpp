// The game's entry point. Until the window backend and the scenes exist, every run is the
// headless demonstration of what is built: the overlays' fades, a joinable group of frame tasks
// and the saved-values store, each reported as it happens.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/velmora/CommandLine.h"
#include "app/velmora/HeadlessDemo.h"
#include "app/velmora/UserFolders.h"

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
    if (!options.headless) {
        std::cout << "velmora: the window backend is not built yet; running headless\n";
    }
    UserFolders folders = ResolveUserFolders(options.dataDir, options.configDir);
    return RunHeadlessDemo(options, folders, std::cout);
}
