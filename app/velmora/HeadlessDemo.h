#pragma once
// A headless run of the engine's foundations that prints what it did, frame by frame where it
// matters, so that a fresh checkout shows something real before the game's scenes exist.

#include <ostream>

#include "app/velmora/CommandLine.h"
#include "app/velmora/UserFolders.h"

namespace velmora {

// Returns the process exit status.
int RunHeadlessDemo(const CommandLine& options, const UserFolders& folders, std::ostream& out);

}  // namespace velmora
