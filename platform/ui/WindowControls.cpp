/*
 * Forwards window settings to one installed set of callbacks, with neutral results when there is
 * none.
 */
#include "platform/ui/WindowControls.h"

#include <utility>

namespace velmora {
namespace {

// A function-local static exists from its first use, whatever order other statics are initialised
// in.
WindowControls::Hooks& Installed() {
    static WindowControls::Hooks hooks;
    return hooks;
}

}  // namespace

WindowControls::Hooks WindowControls::Install(Hooks hooks) {
    return std::exchange(Installed(), std::move(hooks));
}

bool WindowControls::Available() {
    const Hooks& h = Installed();
    // A partly filled set counts as none, so the calls below need no check of their own hook.
    return h.fullscreen && h.setFullscreen && h.frameRateCap && h.setFrameRateCap;
}

bool WindowControls::Fullscreen() {
    return Available() && Installed().fullscreen();
}

void WindowControls::SetFullscreen(bool on) {
    if (Available()) Installed().setFullscreen(on);
}

int WindowControls::FrameRateCap() {
    return Available() ? Installed().frameRateCap() : 0;
}

void WindowControls::SetFrameRateCap(int framesPerSecond) {
    if (Available()) Installed().setFrameRateCap(framesPerSecond);
}

}  // namespace velmora
