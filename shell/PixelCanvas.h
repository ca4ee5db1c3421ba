#pragma once
// What the placeholder pictures are painted with: an RGBA buffer with rows from the top that
// becomes a texture, the byte of a 0..1 channel, and the signed distances (pixels, below 0
// inside) the edge-smoothed shapes are drawn from. How a colour lands on a pixel is left to
// each painter: the menu's and the game's pictures blend in their own ways.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Texture.h"

namespace velmora::painting {

std::uint8_t ToByte(float v);

float Length(float x, float y);

// The distance from (x, y) to the segment from (ax, ay) to (bx, by), less r: a capsule.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float r);

class PixelCanvas {
public:
    PixelCanvas(int width, int height);

    int width() const { return w; }
    int height() const { return h; }

    // The painted pixels as a texture; the canvas is empty afterwards.
    std::shared_ptr<Texture> Finish(const std::string& name);

protected:
    std::uint8_t* At(int x, int y) { return &rgba[static_cast<std::size_t>((y * w + x) * 4)]; }

    int w, h;
    std::vector<std::uint8_t> rgba;
};

}  // namespace velmora::painting
