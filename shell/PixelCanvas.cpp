/*
 * Holds the pixel buffer and the distance helpers that painters share; Finish moves the buffer
 * into the texture, so it comes last.
 */
#include "shell/PixelCanvas.h"

#include <algorithm>

namespace velmora::painting {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float dx = bx - ax, dy = by - ay;
    // t is the nearest place along the segment, 0 at a and 1 at b. The ends must differ, as their
    // squared distance is the divisor.
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return Length(x - ax - dx * t, y - ay - dy * t) - r;
}

PixelCanvas::PixelCanvas(int width, int height)
    : w(width), h(height), rgba(static_cast<std::size_t>(width * height * 4), 0) {}

std::shared_ptr<Texture> PixelCanvas::Finish(const std::string& name) {
    auto texture = std::make_shared<Texture>(name, w, h);
    texture->SetPixels(w, h, std::move(rgba));
    return texture;
}

}  // namespace velmora::painting
