#pragma once
// Draws the current frame of the engine on SDL's software renderer and writes it as a PNG:
// no window and no display are needed, so headless runs and tests take screenshots too.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/desktop/FrameEffects.h"

namespace velmora {

class Texture;

class PngScreenshot {
public:
    // Pictures are the size of the screen (Screen::width() x height()) at each capture.
    PngScreenshot();
    ~PngScreenshot();
    PngScreenshot(const PngScreenshot&) = delete;
    PngScreenshot& operator=(const PngScreenshot&) = delete;

    // Draws the scene as it stands and writes file (its folder is made). Returns an empty
    // text on success, or why it failed.
    std::string Capture(const std::filesystem::path& file);

    // Screen effects over the camera's picture, before overlay canvases are drawn (see
    // FrameEffects). An empty apply turns the effects off.
    void SetFrameEffects(std::function<int(Texture& frame)> apply,
                         std::function<bool()> anyEffect = {}) {
        frameEffects = {std::move(apply), std::move(anyEffect)};
    }

private:
    bool Prepare(int width, int height);
    struct Impl;
    std::unique_ptr<Impl> impl;
    FrameEffects frameEffects;
};

}  // namespace velmora
