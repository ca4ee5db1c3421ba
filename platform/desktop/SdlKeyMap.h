#pragma once
// SDL's key codes onto the game's keys.

#include <optional>

#include "platform/core/KeyCode.h"

namespace velmora {

// The game's key for an SDL key code (SDL_Keycode), or nothing for a key the game never reads.
std::optional<KeyCode> KeyFromSdl(int sdlKeycode);

}  // namespace velmora
