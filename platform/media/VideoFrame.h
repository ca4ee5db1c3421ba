#pragma once
// One decoded picture of a video: RGBA, 8 bits per channel, rows top to bottom with no padding
// (stride = width × 4). A simulated player publishes frames without pixels (width and height 0)
// that still say which frame of which clip is showing.
//
// Threads: a plain value; whoever holds it may read it.

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

struct VideoFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width × height × 4 bytes, or empty
    std::int64_t frameIndex = -1;      // -1: nothing shown yet
    std::string clipName;

    bool HasPixels() const { return !pixels.empty(); }
};

}  // namespace velmora
