/*
 * Holds one process-wide set of screen operations that each Install replaces whole; until the
 * first, Current returns a set with every operation empty.
 */
#include "content/packages/PackageLoadingScreen.h"
#include "platform/core/ProcessState.h"

namespace velmora {

namespace {

PackageLoadingScreen& Installed() {
    static ProcessWide<PackageLoadingScreen, Lifetime::Process> screen;
    return screen;
}

}  // namespace

void PackageLoadingScreen::Install(PackageLoadingScreen screen) {
    Installed() = std::move(screen);
}

const PackageLoadingScreen& PackageLoadingScreen::Current() {
    return Installed();
}

}  // namespace velmora
