#pragma once
// Whether a test can prove something about a real window here: the off-screen driver the other
// tests use shows nothing of a window system, so a window test is skipped without an X display
// or when SDL runs on another video driver than "x11". Each check gives the reason to skip,
// empty when there is none.

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace velmora::testing {

inline std::string NoXDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') return {};
    return "no X display: DISPLAY is not set (run under xvfb-run with SDL_VIDEODRIVER=x11)";
}

// For the video driver a window was opened on (empty when none was).
inline std::string NotOnX11(const std::string& videoDriver) {
    if (videoDriver == "x11") return {};
    return "SDL runs on the \"" + videoDriver +
           "\" video driver, not on \"x11\" (set SDL_VIDEODRIVER=x11)";
}

inline std::string CurrentVideoDriver() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "";
}

}  // namespace velmora::testing
