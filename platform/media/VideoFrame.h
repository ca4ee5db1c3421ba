#pragma once
// One decoded picture of a video: RGBA, 8 bits per channel, rows top to bottom with no padding
// (stride = width × 4). A simulated player publishes frames without pixels (width and height 0)
// that still say which frame of which clip is showing.
//
// A decoder may also (or instead) give the picture as it was decoded: 8-bit Y, U and V planes
// of 4:2:0 (I420) one after another in `yuv`, rows with no padding, the chroma planes half the
// size rounded up. A window uploads those as they are and the GPU converts them; RGBA is for
// whoever reads pixels on the processor (screenshots, tests).
//
// Threads: a plain value; whoever holds it may read it.

#include <cstddef>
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
    std::vector<std::uint8_t> yuv;  // I420 planes (YuvSize() bytes), or empty

    bool HasPixels() const { return !pixels.empty(); }
    bool HasPlanes() const { return !yuv.empty() && yuv.size() == YuvSize(); }

    int ChromaWidth() const { return (width + 1) / 2; }
    int ChromaHeight() const { return (height + 1) / 2; }
    std::size_t LumaSize() const { return static_cast<std::size_t>(width) * height; }
    std::size_t ChromaSize() const {
        return static_cast<std::size_t>(ChromaWidth()) * ChromaHeight();
    }
    std::size_t YuvSize() const { return LumaSize() + 2 * ChromaSize(); }
    // The planes in `yuv`: Y, then U, then V.
    const std::uint8_t* PlaneY() const { return yuv.data(); }
    const std::uint8_t* PlaneU() const { return yuv.data() + LumaSize(); }
    const std::uint8_t* PlaneV() const { return yuv.data() + LumaSize() + ChromaSize(); }
};

}  // namespace velmora
