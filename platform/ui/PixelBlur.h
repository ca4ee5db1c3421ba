#pragma once
// A blur of RGBA pixels on the processor: three passes of a box filter in each direction,
// which comes close to a Gaussian. Pure pixel code, so both the desktop renderer (the UI's
// blur material "_Size" behind windows, on the rectangle under the window) and the screen
// effects on the game side (the camera's blur) use it.

#include <cstdint>
#include <vector>

namespace velmora {

// Blurs width x height RGBA pixels (rows top to bottom, no padding) in place with a box of
// 2 * radius + 1 pixels (a radius above 2047 counts as 2047); radius 0 or an empty picture
// leaves them as they are.
void BoxBlur(std::vector<std::uint8_t>& rgba, int width, int height, int radius);

// The pixel radius of a blur material's "_Size" strength on a screen of this height.
int BlurRadiusOf(float size, int screenHeight);

}  // namespace velmora
