#include "platform/ui/PixelBlur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/core/ParallelPieces.h"

namespace velmora {
namespace {

// Three box passes each way come close to a Gaussian.
constexpr int BoxPasses = 3;
// Keeps the division below exact (see Divider); a radius that large is blur far past any
// screen's size anyway.
constexpr int MaxRadius = 2047;

// Rounded division of a window's sum by its size d, (sum + d / 2) / d, as one float
// multiply-add: far cheaper than a division per byte, and it vectorises with the plain SSE2
// every x86-64 has (a 32-bit integer multiply does not). It stays exact: sums are below 2^20,
// so the product is off by at most 3e-5 of a level, while the bias of half a step (0.5 / d)
// lifts whole quotients clear of that error and keeps every other one below the next whole
// number (they sit at least 1 / d below it, d at most 4095).
struct Divider {
    explicit Divider(int d)
        : factor(1.0f / static_cast<float>(d)),
          offset((static_cast<float>(d / 2) + 0.5f) / static_cast<float>(d)) {}
    std::uint8_t operator()(std::uint32_t sum) const {
        return static_cast<std::uint8_t>(
            static_cast<int>(static_cast<float>(static_cast<int>(sum)) * factor + offset));
    }
    float factor;
    float offset;
};

// One box pass along an RGBA row with a running sum, so the cost does not depend on the
// radius; the row's ends repeat their last pixel. line is scratch of the row's size.
void BlurRow(std::uint8_t* row, int width, int radius, const Divider& divide, std::uint8_t* line) {
    std::memcpy(line, row, static_cast<std::size_t>(width) * 4);
    std::uint32_t sum[4];
    for (int c = 0; c < 4; ++c) sum[c] = static_cast<std::uint32_t>(radius + 1) * line[c];
    for (int i = 1; i <= radius; ++i) {
        const std::uint8_t* p = line + std::min(i, width - 1) * 4;
        for (int c = 0; c < 4; ++c) sum[c] += p[c];
    }
    const int last = width - 1;
    for (int x = 0; x < width; ++x) {
        const std::uint8_t* enter = line + std::min(x + radius + 1, last) * 4;
        const std::uint8_t* leave = line + std::max(x - radius, 0) * 4;
        for (int c = 0; c < 4; ++c) {
            row[x * 4 + c] = divide(sum[c]);
            sum[c] = sum[c] + enter[c] - leave[c];
        }
    }
}

// One box pass down the columns of bytes [first, last) of every row, from one picture into
// another of the same size; whole runs of bytes at a time, so memory is read in order and the
// loop vectorises. sums is scratch of last - first entries.
void BlurColumns(const std::uint8_t* from, std::uint8_t* to, std::size_t rowBytes, int height,
                 std::size_t first, std::size_t last, int radius, const Divider& divide,
                 std::uint32_t* sums) {
    const std::size_t n = last - first;
    auto rowOf = [&](int y) { return from + static_cast<std::size_t>(y) * rowBytes + first; };
    const std::uint8_t* top = rowOf(0);
    for (std::size_t k = 0; k < n; ++k) sums[k] = static_cast<std::uint32_t>(radius + 1) * top[k];
    for (int i = 1; i <= radius; ++i) {
        const std::uint8_t* p = rowOf(std::min(i, height - 1));
        for (std::size_t k = 0; k < n; ++k) sums[k] += p[k];
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = to + static_cast<std::size_t>(y) * rowBytes + first;
        const std::uint8_t* enter = rowOf(std::min(y + radius + 1, height - 1));
        const std::uint8_t* leave = rowOf(std::max(y - radius, 0));
        for (std::size_t k = 0; k < n; ++k) {
            out[k] = divide(sums[k]);
            sums[k] = sums[k] + enter[k] - leave[k];
        }
    }
}

}  // namespace

// Rows are made and blurred across in slices of rows, then columns are blurred down in slices
// of columns: two rounds of threads whatever the number of passes, which matters on a busy
// machine, where each round waits for its slowest thread.
std::vector<std::uint8_t> BoxBlurred(int width, int height, int radius,
                                     const std::function<BlurRowSource()>& makeSource) {
    static_assert(BoxPasses % 2 == 1, "the result is taken from the second picture");
    radius = std::min(radius, MaxRadius);
    const Divider divide(2 * radius + 1);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> across(rowBytes * static_cast<std::size_t>(height));
    RunPieces(height, PiecesFor(height, MinRowsPerPiece(width)), [&](int begin, int end) {
        const BlurRowSource source = makeSource();
        std::vector<std::uint8_t> line(rowBytes);
        for (int y = begin; y < end; ++y) {
            std::uint8_t* row = across.data() + rowBytes * static_cast<std::size_t>(y);
            source(y, row);
            for (int pass = 0; pass < BoxPasses; ++pass) {
                BlurRow(row, width, radius, divide, line.data());
            }
        }
    });
    // Down the columns the passes go back and forth between two pictures, ending in down;
    // slices are 64 bytes (a cache line) or a multiple wide, so neighbouring threads share at
    // most one line a row.
    std::vector<std::uint8_t> down(across.size());
    constexpr int line = 64;
    const int lines = static_cast<int>((rowBytes + line - 1) / line);
    const int minLines = std::max(1, (1 << 16) / (std::max(height, 1) * line));
    RunPieces(lines, PiecesFor(lines, minLines), [&](int begin, int end) {
        const std::size_t first = static_cast<std::size_t>(begin) * line;
        const std::size_t last = std::min(rowBytes, static_cast<std::size_t>(end) * line);
        if (first >= last) return;
        std::vector<std::uint32_t> sums(last - first);
        std::uint8_t* from = across.data();
        std::uint8_t* to = down.data();
        for (int pass = 0; pass < BoxPasses; ++pass) {
            BlurColumns(from, to, rowBytes, height, first, last, radius, divide, sums.data());
            std::swap(from, to);
        }
    });
    return down;
}

void BoxBlur(std::vector<std::uint8_t>& rgba, int width, int height, int radius) {
    if (radius <= 0 || width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> blurred = BoxBlurred(width, height, radius, [&rgba, rowBytes] {
        return BlurRowSource([&rgba, rowBytes](int y, std::uint8_t* row) {
            std::memcpy(row, rgba.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
        });
    });
    std::copy(blurred.begin(), blurred.end(), rgba.begin());
}

int BlurRadiusOf(float size, int screenHeight) {
    if (!(size > 0)) return 0;
    // A strength of 1 blurs by about 0.4 % of the screen's height (4 pixels at 1080).
    return std::max(1, static_cast<int>(std::lround(size * screenHeight / 270.0f)));
}

}  // namespace velmora
