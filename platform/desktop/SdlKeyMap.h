#pragma once
// SDL's key codes, and a game controller's buttons, onto the game's keys.

#include <optional>

#include "platform/core/KeyCode.h"

namespace velmora {

// The game's key for an SDL key code (SDL_Keycode), or nothing for a key the game never reads.
std::optional<KeyCode> KeyFromSdl(int sdlKeycode);

// The key a game controller's button (SDL_GameControllerButton) stands for: the D-pad is the
// arrows, A is Return (tap), B is Escape (back); nothing for the other buttons.
std::optional<KeyCode> KeyFromControllerButton(int sdlButton);

// The arrow a stick axis (SDL_GameControllerAxis) pushed to value (-32768 to 32767) stands for
// when it is pushed far enough, or nothing; triggers and the right stick stand for nothing.
std::optional<KeyCode> KeyFromControllerAxis(int sdlAxis, int value);

}  // namespace velmora
