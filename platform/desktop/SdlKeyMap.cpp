/*
 * Turns raw SDL codes into the game's KeyCode values through three stateless lookups, one each for
 * keyboard keys, controller buttons and stick axes. All three answer in the same KeyCode terms, so
 * a caller can treat the devices alike, and an empty result means the input has no game key.
 */
#include "platform/desktop/SdlKeyMap.h"

#include <SDL.h>

namespace velmora {

std::optional<KeyCode> KeyFromSdl(int key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        // Works by offset, so KeyCode's letters must stay consecutive and in alphabetical order:
        // SDLK_c is 2 past SDLK_a and gives KeyCode::A + 2.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
        // The keypad's Enter shares Return's key, so the two can't be told apart after this.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return std::nullopt;
    }
}

std::optional<KeyCode> KeyFromControllerButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::RightArrow;
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::Return;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::Escape;
        default:
            return std::nullopt;
    }
}

// Reports where the stick is, not that it moved: the same push gives the same arrow on every call,
// so noticing a press or release is up to the caller.
std::optional<KeyCode> KeyFromControllerAxis(int axis, int value) {
    // Half way: a resting stick that drifts a little never moves the focus.
    constexpr int pushed = 16384;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        // Both limits are inclusive: -16384 is already LeftArrow, while -16383 falls through to
        // nothing.
        if (value <= -pushed) return KeyCode::LeftArrow;
        if (value >= pushed) return KeyCode::RightArrow;
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {  // SDL's y grows downwards
        if (value <= -pushed) return KeyCode::UpArrow;
        if (value >= pushed) return KeyCode::DownArrow;
    }
    return std::nullopt;
}

}  // namespace velmora
