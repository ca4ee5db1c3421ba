#pragma once
// What a scripted walk through the game needs of whatever runs it: one more frame, and a tap
// at a screen point (pixels from the screen's lower-left corner). Headless, the simulated
// clock and the scripted input feed; in a window, the real clock and the window system's
// mouse events. `Look` is the moment the screen is to be looked at: a window makes sure the
// frame it shows is the one the engine holds.

#include "platform/core/Math.h"

namespace velmora {

class ScreenDriver {
public:
    virtual ~ScreenDriver() = default;
    virtual void RunFrame() = 0;
    // Runs the frames the tap takes (a press and a release).
    virtual void Tap(Vector2 screenPoint) = 0;
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) RunFrame();
    }
};

}  // namespace velmora
