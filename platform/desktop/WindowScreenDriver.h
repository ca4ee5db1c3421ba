#pragma once
// Runs a scripted walk in a real window: each frame is one frame of the desktop runner on real
// time, each tap a press and a release of the left mouse button pushed to the window system's
// event queue at the window pixel that shows the screen point, so it reaches the game the way
// a player's click does. Capture writes the window's own next frame, read back from its
// renderer just before it is shown.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/desktop/SdlDesktopRunner.h"
#include "platform/ui/ScreenDriver.h"

namespace velmora {

class WindowScreenDriver : public ScreenDriver {
public:
    WindowScreenDriver(Engine& engine, DesktopOptions options);

    // Empty when the window is open; otherwise why not.
    const std::string& error() const { return runner.error(); }
    SdlDesktopRunner& desktop() { return runner; }

    void RunFrame() override;
    void Tap(Vector2 screenPoint) override;
    // Draws one more frame and writes what the window shows as a PNG (its folder is made).
    // Returns an empty text on success, or why it failed.
    std::string Capture(const std::filesystem::path& file);

private:
    SdlDesktopRunner runner;
};

}  // namespace velmora
