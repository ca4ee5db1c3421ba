#pragma once
// The size of the screen (the window's drawable area) in pixels. The backend sets it when the
// window opens or changes; headless runs keep the default 1920x1080, the reference canvas.

namespace velmora {

class Screen {
public:
    static constexpr int DefaultWidth = 1920;
    static constexpr int DefaultHeight = 1080;

    static int width();
    static int height();
    // Both must be positive; anything else logs an error and changes nothing.
    static void SetSize(int width, int height);
};

}  // namespace velmora
