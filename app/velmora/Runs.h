#pragma once
// The two ways a run goes once its services are set up.

#include <ostream>
#include <string>

#include "app/velmora/CommandLine.h"
#include "platform/services/Settings.h"

namespace velmora {

// On the simulated clock: with autoplay, the bot plays options.games games and prints the
// transcript (and writes screenshots when asked); without, the scenes run options.frames
// frames (600 by default). Returns the exit status.
int RunHeadless(const CommandLine& options, std::ostream& out);

// In an SDL window with FFmpeg video and the SDL mixer, until the window is closed. When the
// window cannot open, windowError says why and nothing ran.
int RunInWindow(const CommandLine& options, const GameSettings& settings, std::string& windowError);

}  // namespace velmora
