#include "content/packages/PackageLoadingScreen.h"

namespace velmora {

namespace {

PackageLoadingScreen& Installed() {
    static PackageLoadingScreen screen;
    return screen;
}

}  // namespace

void PackageLoadingScreen::Install(PackageLoadingScreen screen) { Installed() = std::move(screen); }

const PackageLoadingScreen& PackageLoadingScreen::Current() { return Installed(); }

}  // namespace velmora
