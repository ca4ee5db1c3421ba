#include "shell/CpuEffectRenderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/ui/Material.h"
#include "platform/ui/PixelBlur.h"
#include "platform/ui/Texture.h"

namespace velmora {
namespace {

// More than a frame's effects ever hold at once; beyond it released images are dropped so a
// run of changing sizes (a resized window) cannot pile them up.
constexpr std::size_t PoolLimit = 8;

bool HasPixels(const Texture& t) {
    return t.width() > 0 && t.height() > 0 &&
           t.pixels().size() ==
               static_cast<std::size_t>(t.width()) * static_cast<std::size_t>(t.height()) * 4;
}

// Where a destination column (or row) reads from: the two source neighbours and the weight of
// the second in 1/256ths, sampling at pixel centres.
struct Tap {
    int first;
    int second;
    int weight;
};

std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, static_cast<double>(from - 1));
        const int first = static_cast<int>(at);
        taps[static_cast<std::size_t>(i)] = {first, std::min(first + 1, from - 1),
                                             static_cast<int>((at - first) * 256 + 0.5)};
    }
    return taps;
}

// The picture stretched or shrunk to width x height with bilinear filtering, in two steps:
// each source row is resampled across once (only the rows some output row reads), then output
// rows mix their two resampled rows, a loop over whole rows the compiler can vectorise.
std::vector<std::uint8_t> Scaled(const Texture& source, int width, int height) {
    const int sw = source.width(), sh = source.height();
    const std::uint8_t* in = source.pixels().data();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> out(rowBytes * height);
    if (sw == width && sh == height) {
        std::memcpy(out.data(), in, out.size());
        return out;
    }
    const std::vector<Tap> columns = Taps(sw, width);
    const std::vector<Tap> rows = Taps(sh, height);
    // Resampled rows in 1/256ths of a level, filled when first needed.
    std::vector<std::uint16_t> across(rowBytes * sh);
    std::vector<bool> done(static_cast<std::size_t>(sh), false);
    auto acrossRow = [&](int y) {
        std::uint16_t* to = &across[rowBytes * static_cast<std::size_t>(y)];
        if (done[static_cast<std::size_t>(y)]) return to;
        done[static_cast<std::size_t>(y)] = true;
        const std::uint8_t* from = in + static_cast<std::size_t>(y) * sw * 4;
        for (int x = 0; x < width; ++x) {
            const Tap& t = columns[static_cast<std::size_t>(x)];
            const std::uint8_t* a = from + t.first * 4;
            const std::uint8_t* b = from + t.second * 4;
            for (int c = 0; c < 4; ++c) {
                to[x * 4 + c] =
                    static_cast<std::uint16_t>(a[c] * (256 - t.weight) + b[c] * t.weight);
            }
        }
        return to;
    };
    for (int y = 0; y < height; ++y) {
        const Tap& t = rows[static_cast<std::size_t>(y)];
        const std::uint16_t* top = acrossRow(t.first);
        const std::uint16_t* bottom = acrossRow(t.second);
        const std::uint32_t wy = static_cast<std::uint32_t>(t.weight);
        std::uint8_t* to = out.data() + rowBytes * static_cast<std::size_t>(y);
        for (std::size_t k = 0; k < rowBytes; ++k) {
            to[k] = static_cast<std::uint8_t>((top[k] * (256 - wy) + bottom[k] * wy + 32768) >> 16);
        }
    }
    return out;
}

// The mask's strength of one pixel, 0 to 255: luminance times alpha.
int Strength(const std::uint8_t* p) {
    const int luminance = (p[0] * 77 + p[1] * 150 + p[2] * 29 + 128) >> 8;
    return (luminance * p[3] + 127) / 255;
}

// True with its strength when every pixel of the mask is the same (the plain white default).
bool UniformStrength(const Texture& mask, int& strength) {
    const std::vector<std::uint8_t>& px = mask.pixels();
    for (std::size_t i = 4; i < px.size(); i += 4) {
        if (std::memcmp(&px[i], px.data(), 4) != 0) return false;
    }
    strength = Strength(px.data());
    return true;
}

void Combine(const Texture& source, const Texture& blurred, const Texture* mask,
             Texture& destination) {
    const int w = destination.width(), h = destination.height();
    int constant = 255;
    const bool uniform = mask == nullptr || UniformStrength(*mask, constant);
    // A plain mask (the white default) is all blur or all source: no mixing to do.
    if (uniform && (constant == 255 || constant == 0)) {
        destination.SetPixels(w, h, Scaled(constant == 255 ? blurred : source, w, h));
        return;
    }
    std::vector<std::uint8_t> out = Scaled(source, w, h);
    const std::vector<std::uint8_t> blur = Scaled(blurred, w, h);
    std::vector<std::uint8_t> masks;
    if (!uniform) masks = Scaled(*mask, w, h);
    const std::size_t count = static_cast<std::size_t>(w) * h;
    for (std::size_t i = 0; i < count; ++i) {
        const int m = uniform ? constant : Strength(&masks[i * 4]);
        if (m == 0) continue;
        for (std::size_t c = i * 4; c < i * 4 + 4; ++c) {
            const int sharp = out[c];
            const int towards = (blur[c] - sharp) * m;
            out[c] =
                static_cast<std::uint8_t>(sharp + (towards + (towards >= 0 ? 127 : -127)) / 255);
        }
    }
    destination.SetPixels(w, h, std::move(out));
}

}  // namespace

std::shared_ptr<Texture> CpuEffectRenderer::GetTemporary(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        if ((*it)->width() == width && (*it)->height() == height && HasPixels(**it)) {
            std::shared_ptr<Texture> image = std::move(*it);
            pool.erase(it);
            return image;
        }
    }
    auto image = std::make_shared<Texture>("TemporaryImage", width, height);
    image->SetPixels(width, height,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4));
    return image;
}

void CpuEffectRenderer::ReleaseTemporary(std::shared_ptr<Texture> image) {
    if (!image) return;
    if (pool.size() >= PoolLimit) pool.erase(pool.begin());  // the oldest size goes first
    pool.push_back(std::move(image));
}

void CpuEffectRenderer::Blit(const Texture& source, Texture& destination, const Material* material,
                             int pass) {
    const int w = destination.width(), h = destination.height();
    if (!HasPixels(source) || w <= 0 || h <= 0) return;
    if (material != nullptr && pass == 2) {
        if (std::shared_ptr<Texture> blurred = material->GetTexture("_BlurTex");
            blurred && HasPixels(*blurred)) {
            std::shared_ptr<Texture> mask = material->GetTexture("_MaskTex");
            Combine(source, *blurred, mask && HasPixels(*mask) ? mask.get() : nullptr, destination);
            return;
        }
    }
    std::vector<std::uint8_t> out = Scaled(source, w, h);
    if (material != nullptr) BoxBlur(out, w, h, BlurRadiusOf(material->GetFloat("_BlurAmount"), h));
    destination.SetPixels(w, h, std::move(out));
}

}  // namespace velmora
