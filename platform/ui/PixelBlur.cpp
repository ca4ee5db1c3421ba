#include "platform/ui/PixelBlur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace velmora {
namespace {

// Rounded division by the window's width, (sum + d / 2) / d, as one float multiply-add: far
// cheaper than a division per byte, and it vectorises. It stays exact: the sums are below
// 2^21, so the product is off by at most 3e-5, while the bias of half a step (0.5 / d) lifts
// whole quotients clear of that error and keeps every other one under the next whole
// number (they sit at least 1 / d below it). Windows are capped at 4095 pixels.
struct Divider {
    explicit Divider(int d)
        : factor(1.0f / static_cast<float>(d)),
          offset((static_cast<float>(d / 2) + 0.5f) / static_cast<float>(d)) {}
    std::uint8_t operator()(std::uint32_t sum) const {
        return static_cast<std::uint8_t>(
            static_cast<int>(static_cast<float>(sum) * factor + offset));
    }
    float factor;
    float offset;
};

// One pass along each row with a running sum, so the cost does not depend on the radius.
// The edges repeat their last pixel.
void BlurRows(std::uint8_t* rgba, int width, int height, int radius, const Divider& divide,
              std::vector<std::uint8_t>& line) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    line.resize(rowBytes);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = rgba + static_cast<std::size_t>(y) * rowBytes;
        std::copy_n(row, rowBytes, line.data());
        std::uint32_t sum[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i) {
            const std::uint8_t* p =
                &line[static_cast<std::size_t>(std::clamp(i, 0, width - 1)) * 4];
            for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* in =
                &line[static_cast<std::size_t>(std::min(x + radius + 1, width - 1)) * 4];
            const std::uint8_t* out = &line[static_cast<std::size_t>(std::max(x - radius, 0)) * 4];
            for (int c = 0; c < 4; ++c) {
                row[x * 4 + c] = divide(sum[c]);
                sum[c] += static_cast<std::uint32_t>(in[c]) - out[c];
            }
        }
    }
}

// The same down each column, run over whole rows at once so memory is read in order.
void BlurColumns(std::uint8_t* rgba, int width, int height, int radius, const Divider& divide,
                 std::vector<std::uint8_t>& copy, std::vector<std::uint32_t>& sums) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    copy.assign(rgba, rgba + rowBytes * height);
    sums.assign(rowBytes, 0);
    auto rowOf = [&](int y) { return copy.data() + static_cast<std::size_t>(y) * rowBytes; };
    for (int i = -radius; i <= radius; ++i) {
        const std::uint8_t* p = rowOf(std::clamp(i, 0, height - 1));
        for (std::size_t k = 0; k < rowBytes; ++k) sums[k] += p[k];
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = rgba + static_cast<std::size_t>(y) * rowBytes;
        const std::uint8_t* in = rowOf(std::min(y + radius + 1, height - 1));
        const std::uint8_t* out = rowOf(std::max(y - radius, 0));
        for (std::size_t k = 0; k < rowBytes; ++k) {
            row[k] = divide(sums[k]);
            sums[k] += static_cast<std::uint32_t>(in[k]) - out[k];
        }
    }
}

}  // namespace

void BoxBlur(std::vector<std::uint8_t>& rgba, int width, int height, int radius) {
    if (radius <= 0 || width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        return;
    }
    // Keeps the divider exact; a radius that large is blur far past any screen's size anyway.
    radius = std::min(radius, 2047);
    const Divider divide(2 * radius + 1);
    std::vector<std::uint8_t> line, copy;
    std::vector<std::uint32_t> sums;
    for (int pass = 0; pass < 3; ++pass) {
        BlurRows(rgba.data(), width, height, radius, divide, line);
        BlurColumns(rgba.data(), width, height, radius, divide, copy, sums);
    }
}

int BlurRadiusOf(float size, int screenHeight) {
    if (!(size > 0)) return 0;
    // A strength of 1 blurs by about 0.4 % of the screen's height (4 pixels at 1080).
    return std::max(1, static_cast<int>(std::lround(size * screenHeight / 270.0f)));
}

}  // namespace velmora
