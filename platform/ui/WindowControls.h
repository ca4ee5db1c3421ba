#pragma once
// What the game's settings may change of the window it runs in: full screen and the cap on the
// frames a second. The desktop app installs the window's own controls while a window runs;
// without a window (headless) none are installed and Available() is false.
// Main thread only.

#include <functional>

namespace velmora {

class WindowControls {
public:
    struct Hooks {
        std::function<bool()> fullscreen;
        std::function<void(bool)> setFullscreen;
        std::function<int()> frameRateCap;  // 0: the display's refresh rate
        std::function<void(int)> setFrameRateCap;
    };

    // Replaces the installed hooks (empty hooks: none) and returns the ones replaced.
    static Hooks Install(Hooks hooks);
    static bool Available();

    // Without a window: false, 0, and the setters do nothing.
    static bool Fullscreen();
    static void SetFullscreen(bool on);
    static int FrameRateCap();
    static void SetFrameRateCap(int framesPerSecond);
};

}  // namespace velmora
