#include "platform/desktop/SdlKeyMap.h"

#include <SDL.h>

namespace velmora {

std::optional<KeyCode> KeyFromSdl(int key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    switch (key) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        default: return std::nullopt;
    }
}

}  // namespace velmora
