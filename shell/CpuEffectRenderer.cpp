#include "shell/CpuEffectRenderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/core/ParallelPieces.h"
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

// ---- Bilinear resampling, one output row at a time -----------------------------------------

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

// A picture seen at another size. Each output row mixes two source rows that were first
// resampled across; a Reader keeps the last two of those, which neighbouring output rows
// share, so no source row is resampled twice in a run of rows. Levels and weights stay in 16
// bits (a level times a weight in 1/256ths fits), the widest lanes plain SSE2 multiplies in.
class Resampled {
public:
    Resampled(const Texture& source, int width, int height)
        : in(source.pixels().data()),
          sourceWidth(source.width()),
          sourceHeight(source.height()),
          width(width),
          height(height),
          columns(Taps(sourceWidth, width)),
          rows(Taps(sourceHeight, height)) {}

    std::size_t RowBytes() const { return static_cast<std::size_t>(width) * 4; }
    bool SameSize() const { return sourceWidth == width && sourceHeight == height; }

    class Reader {
    public:
        explicit Reader(const Resampled& picture) : picture(picture), row(picture.RowBytes()) {
            for (auto& slot : across) slot.resize(picture.RowBytes());
        }

        // Output row y, either the source's own row or one made in this reader's buffer
        // (valid until the next call).
        const std::uint8_t* Row(int y) {
            if (picture.SameSize()) {
                return picture.in + static_cast<std::size_t>(y) * picture.RowBytes();
            }
            Fill(y, row.data());
            return row.data();
        }

        // Writes output row y to out (RowBytes() bytes).
        void Fill(int y, std::uint8_t* out) {
            const std::size_t bytes = picture.RowBytes();
            if (picture.SameSize()) {
                std::memcpy(out, picture.in + static_cast<std::size_t>(y) * bytes, bytes);
                return;
            }
            const Tap& t = picture.rows[static_cast<std::size_t>(y)];
            const std::uint8_t* top = Across(t.first, -1);
            if (t.weight == 0) {
                std::memcpy(out, top, bytes);
                return;
            }
            const std::uint8_t* bottom = Across(t.second, t.first);
            const std::uint16_t wb = static_cast<std::uint16_t>(t.weight);
            const std::uint16_t wt = static_cast<std::uint16_t>(256 - wb);
            for (std::size_t k = 0; k < bytes; ++k) {
                out[k] = static_cast<std::uint8_t>(
                    static_cast<std::uint16_t>(top[k] * wt + bottom[k] * wb + 128) >> 8);
            }
        }

    private:
        // Source row y resampled across, kept in one of two slots; the slot holding row keep
        // (the other row the caller still reads) is not reused.
        const std::uint8_t* Across(int y, int keep) {
            for (std::size_t s = 0; s < 2; ++s) {
                if (held[s] == y) return across[s].data();
            }
            const std::size_t slot = held[0] == keep ? 1 : 0;
            held[slot] = y;
            std::uint8_t* to = across[slot].data();
            const std::uint8_t* from =
                picture.in + static_cast<std::size_t>(y) * picture.sourceWidth * 4;
            const int sw = picture.sourceWidth, w = picture.width;
            if (sw == w) {
                std::memcpy(to, from, picture.RowBytes());
            } else if (sw == 2 * w) {
                // Halving (the blur's smaller image): each pixel is the mean of two.
                for (int x = 0; x < w; ++x) {
                    for (int c = 0; c < 4; ++c) {
                        to[x * 4 + c] = static_cast<std::uint8_t>(
                            (from[x * 8 + c] + from[x * 8 + 4 + c] + 1) >> 1);
                    }
                }
            } else {
                for (int x = 0; x < w; ++x) {
                    const Tap& t = picture.columns[static_cast<std::size_t>(x)];
                    const std::uint8_t* a = from + t.first * 4;
                    const std::uint8_t* b = from + t.second * 4;
                    const int wb = t.weight, wa = 256 - wb;
                    for (int c = 0; c < 4; ++c) {
                        to[x * 4 + c] =
                            static_cast<std::uint8_t>((a[c] * wa + b[c] * wb + 128) >> 8);
                    }
                }
            }
            return to;
        }

        const Resampled& picture;
        std::array<std::vector<std::uint8_t>, 2> across;
        std::array<int, 2> held{-1, -1};
        std::vector<std::uint8_t> row;
    };

private:
    const std::uint8_t* in;
    int sourceWidth, sourceHeight, width, height;
    std::vector<Tap> columns, rows;
};

// The picture at width x height.
std::vector<std::uint8_t> Scaled(const Texture& source, int width, int height) {
    const Resampled picture(source, width, height);
    if (picture.SameSize()) return source.pixels();
    std::vector<std::uint8_t> out(picture.RowBytes() * static_cast<std::size_t>(height));
    RunPieces(height, PiecesFor(height, MinRowsPerPiece(width)), [&](int begin, int end) {
        Resampled::Reader reader(picture);
        for (int y = begin; y < end; ++y) {
            reader.Fill(y, out.data() + picture.RowBytes() * static_cast<std::size_t>(y));
        }
    });
    return out;
}

// The source at width x height, blurred; each worker resamples the rows it blurs.
std::vector<std::uint8_t> Blurred(const Texture& source, int width, int height, int radius) {
    const Resampled picture(source, width, height);
    return BoxBlurred(width, height, radius, [&picture] {
        auto reader = std::make_shared<Resampled::Reader>(picture);
        return BlurRowSource([reader](int y, std::uint8_t* row) { reader->Fill(y, row); });
    });
}

// ---- The masked blur's combining pass -------------------------------------------------------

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
    const Resampled sharp(source, w, h), blur(blurred, w, h);
    // A plain mask needs no picture of its own; a 1x1 stand-in keeps the readers simple.
    const Texture none("none", 1, 1);
    const Resampled masks(uniform ? none : *mask, uniform ? 1 : w, uniform ? 1 : h);
    const std::size_t rowBytes = sharp.RowBytes();
    std::vector<std::uint8_t> out(rowBytes * static_cast<std::size_t>(h));
    RunPieces(h, PiecesFor(h, MinRowsPerPiece(w)), [&](int begin, int end) {
        Resampled::Reader sharpRows(sharp), blurRows(blur), maskRows(masks);
        for (int y = begin; y < end; ++y) {
            std::uint8_t* to = out.data() + rowBytes * static_cast<std::size_t>(y);
            const std::uint8_t* s = sharpRows.Row(y);
            const std::uint8_t* b = blurRows.Row(y);
            const std::uint8_t* m = uniform ? nullptr : maskRows.Row(y);
            for (int x = 0; x < w; ++x) {
                const int strength = uniform ? constant : Strength(m + x * 4);
                for (int c = x * 4; c < x * 4 + 4; ++c) {
                    const int towards = (b[c] - s[c]) * strength;
                    to[c] = static_cast<std::uint8_t>(
                        s[c] + (towards + (towards >= 0 ? 127 : -127)) / 255);
                }
            }
        }
    });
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
    const int radius = material != nullptr ? BlurRadiusOf(material->GetFloat("_BlurAmount"), h) : 0;
    destination.SetPixels(w, h, radius > 0 ? Blurred(source, w, h, radius) : Scaled(source, w, h));
}

}  // namespace velmora
