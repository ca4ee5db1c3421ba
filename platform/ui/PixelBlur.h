#pragma once
// A blur of RGBA pixels on the processor: three passes of a box filter across, then three
// down, which comes close to a Gaussian. Pure pixel code, so both the desktop renderer (the
// UI's blur material "_Size" behind windows, on the rectangle under the window) and the screen
// effects on the game side (the camera's blur) use it. Rows and columns are blurred in slices
// on the processor's cores; the result does not depend on how many there are.

#include <cstdint>
#include <functional>
#include <vector>

namespace velmora {

// Makes the rows of a picture to blur: called with row indices in rising order, on one worker
// thread, writing the row's width * 4 bytes. A source may keep state between its rows.
using BlurRowSource = std::function<void(int y, std::uint8_t* row)>;

// The width x height picture that the rows of makeSource make up, blurred with a box of
// 2 * radius + 1 pixels (a radius above 2047 counts as 2047; the edges repeat their last
// pixel). Each worker gets a source of its own from makeSource, so a caller that has to make
// its rows (a picture scaled to another size) makes them in the same round of threads.
std::vector<std::uint8_t> BoxBlurred(int width, int height, int radius,
                                     const std::function<BlurRowSource()>& makeSource);

// Blurs width x height RGBA pixels (rows top to bottom, no padding) in place as BoxBlurred
// does; radius 0 or an empty picture leaves them as they are.
void BoxBlur(std::vector<std::uint8_t>& rgba, int width, int height, int radius);

// The pixel radius of a blur material's "_Size" strength on a screen of this height.
int BlurRadiusOf(float size, int screenHeight);

}  // namespace velmora
