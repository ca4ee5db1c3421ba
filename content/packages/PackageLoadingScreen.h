#pragma once
// How the package tasks reach the start-up loading screen: the shell installs the screen's
// operations here when it builds the screen, so this folder needs no shell header and a test
// can watch exactly what the screen is told. Every member may be empty (nothing is shown).
//
// Threads: main thread only.

#include <functional>
#include <string>

namespace velmora {

struct PackageLoadingScreen {
    // Shows or hides the progress bar.
    std::function<void(bool visible)> ShowBar;
    // Fraction done, 0 to 1, of the transfer or of the load in progress.
    std::function<void(float progress)> SetProgress;
    // The first girl's package is loaded: the start-up screen may finish.
    std::function<void()> Complete;
    // A girl's package could not be had after every attempt. message says why, for the
    // player; calling retry (once, from the main thread, at any later time) starts the
    // attempts again. The task that asked waits for it and does nothing meanwhile.
    std::function<void(const std::string& girlName, const std::string& message,
                       std::function<void()> retry)>
        ShowFailure;

    // Installs screen for every later call; an empty one shows nothing.
    static void Install(PackageLoadingScreen screen);
    static const PackageLoadingScreen& Current();
};

}  // namespace velmora
