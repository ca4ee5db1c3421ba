#include "platform/desktop/BoxBlur.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// One pass along a line of `count` pixels `stride` bytes apart, with a running sum, so the
// cost does not depend on the radius. The edges repeat their last pixel.
void BlurLine(std::uint8_t* line, int count, int stride, int radius, std::vector<int>& scratch) {
    scratch.assign(static_cast<std::size_t>(count) * 4, 0);
    const int window = 2 * radius + 1;
    for (int channel = 0; channel < 4; ++channel) {
        auto at = [&](int i) { return int(line[std::clamp(i, 0, count - 1) * stride + channel]); };
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += at(i);
        for (int i = 0; i < count; ++i) {
            scratch[static_cast<std::size_t>(i) * 4 + channel] = (sum + window / 2) / window;
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
    for (int i = 0; i < count; ++i) {
        for (int channel = 0; channel < 4; ++channel) {
            line[i * stride + channel] =
                static_cast<std::uint8_t>(scratch[static_cast<std::size_t>(i) * 4 + channel]);
        }
    }
}

}  // namespace

void BoxBlur(std::vector<std::uint8_t>& rgba, int width, int height, int radius) {
    if (radius <= 0 || width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        return;
    }
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) BlurLine(&rgba[y * width * 4], width, 4, radius, scratch);
        for (int x = 0; x < width; ++x) BlurLine(&rgba[x * 4], height, width * 4, radius, scratch);
    }
}

int BlurRadiusOf(float size, int screenHeight) {
    if (!(size > 0)) return 0;
    // A strength of 1 blurs by about 0.4 % of the screen's height (4 pixels at 1080).
    return std::max(1, static_cast<int>(std::lround(size * screenHeight / 270.0f)));
}

}  // namespace velmora
