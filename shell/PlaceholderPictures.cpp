#include "shell/PlaceholderPictures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/core/DataPath.h"
#include "platform/core/ProcessState.h"
#include "shell/PixelCanvas.h"

namespace velmora::placeholder_pictures {

namespace {

// Channels run 0..1 and carry no opacity, which is passed to the canvas separately.
struct Rgb {
    float r, g, b;
};

// t is not clamped: 0 gives a, 1 gives b, and callers keep it between them.
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Hue in degrees, saturation and value 0..1.
Rgb FromHsv(float hue, float saturation, float value) {
    // Wraps any hue into 0..6, one unit for each sixth of the colour wheel. The inner fmod keeps
    // the sign, so -30 becomes 330 and then 5.5; the outer one brings a sum of 360 or more back
    // into range.
    hue = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f) / 60.0f;
    // c is the spread between the strongest and weakest channel, x the middle channel's share and
    // m the amount added to all three. Hue 90, saturation 0.5, value 0.8: c = 0.4, x = 0.2, m =
    // 0.4, and case 1 gives (0.6, 0.8, 0.4).
    const float c = value * saturation;
    const float x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1));
    const float m = value - c;
    Rgb rgb{0, 0, 0};
    switch (static_cast<int>(hue)) {
        case 0:
            rgb = {c, x, 0};
            break;
        case 1:
            rgb = {x, c, 0};
            break;
        case 2:
            rgb = {0, c, x};
            break;
        case 3:
            rgb = {0, x, c};
            break;
        case 4:
            rgb = {x, 0, c};
            break;
        default:
            rgb = {c, 0, x};
            break;
    }
    return {rgb.r + m, rgb.g + m, rgb.b + m};
}

using painting::Capsule;
using painting::Length;
using painting::ToByte;

// An RGBA canvas with rows from the top, painted over with coverage-smoothed shapes.
class Canvas : public painting::PixelCanvas {
public:
    using PixelCanvas::PixelCanvas;

    // Overwrites every pixel with an opaque colour, so it has to come before any shape. colourAt
    // is asked at pixel centres, hence the added 0.5.
    template <class Colour>
    void Ground(Colour colourAt) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Rgb c = colourAt(x + 0.5f, y + 0.5f);
                std::uint8_t* px = At(x, y);
                px[0] = ToByte(c.r);
                px[1] = ToByte(c.g);
                px[2] = ToByte(c.b);
                px[3] = 255;
            }
        }
    }

    // distance(x, y): signed distance in pixels from the shape's edge, below 0 inside.
    template <class Distance>
    void Paint(Distance distance, Rgb colour, float alpha) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Turns distance into coverage over a ramp one pixel wide, centred on the edge:
                // -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0. A shape can therefore return a huge
                // distance such as 1e9 to leave a pixel untouched.
                const float cover = std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.f, 1.f);
                if (cover > 0) Blend(At(x, y), colour, cover * alpha);
            }
        }
    }

    // A block of pixels (the label's letters).
    void Block(int x0, int y0, int size, Rgb colour, float alpha) {
        // The loops are cut to the canvas, so a block that lies partly or wholly outside writes
        // nothing beyond the buffer.
        for (int y = std::max(0, y0); y < std::min(h, y0 + size); ++y) {
            for (int x = std::max(0, x0); x < std::min(w, x0 + size); ++x) {
                Blend(At(x, y), colour, alpha);
            }
        }
    }

    // Multiplies every pixel's opacity by cover(x, y) (rounded corners).
    template <class Cover>
    void Mask(Cover cover) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint8_t* px = At(x, y);
                // Only the opacity changes, the colour stays. It belongs after the last Paint,
                // since painting over a cleared corner would make it opaque again.
                px[3] = ToByte(px[3] / 255.0f * std::clamp(cover(x + 0.5f, y + 0.5f), 0.f, 1.f));
            }
        }
    }

private:
    // Lays colour c over the pixel with weight a. An opaque pixel stays opaque, because a + 1 * (1
    // - a) is 1: white at 0.5 over opaque black gives channels of 128 and opacity 255.
    static void Blend(std::uint8_t* px, Rgb c, float a) {
        const float channels[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) px[i] = ToByte(px[i] / 255.0f * (1 - a) + channels[i] * a);
        px[3] = ToByte(a + px[3] / 255.0f * (1 - a));
    }
};

// Exact on the outline, where the scaled length is 1, and an approximation elsewhere unless hx
// equals hy. With hx 36 and hy 30, a point one pixel beyond the end of the long axis reads about
// 0.83, so the edge there is slightly softer. Both half-axes must be above 0.
float Oval(float x, float y, float cx, float cy, float hx, float hy) {
    return (Length((x - cx) / hx, (y - cy) / hy) - 1) * std::min(hx, hy);
}

// Signed distance to a rounded box covering the whole w x h canvas.
float RoundedFrame(float x, float y, float w, float h, float radius) {
    // qx and qy measure from the box shrunk by radius on each side. The first term of the result
    // covers the rounded corners and the outside, the second the inside. For a 128 x 128 box with
    // radius 20, the centre gives q = -44 and a distance of -64, while the middle of the left edge
    // gives qx = 20 and 0. The radius must not exceed half the shorter side.
    const float qx = std::fabs(x - w / 2) - w / 2 + radius;
    const float qy = std::fabs(y - h / 2) - h / 2 + radius;
    return Length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
}

// Letters of 5 x 7 cells, one row a byte (bit 4 the leftmost cell).
using Glyph = std::array<std::uint8_t, 7>;

// Returns a pointer into static tables, so callers may keep it without owning it. Small letters
// share the capitals' shapes, and a character without a shape gives null.
const Glyph* GlyphOf(char c) {
    static const std::array<Glyph, 26> letters{{
        {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
        {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},
        {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
        {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
        {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
        {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
        {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
        {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
        {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
        {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
        {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
        {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
        {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
    }};
    static const std::array<Glyph, 10> digits{{
        {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
        {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
        {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
        {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
        {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
        {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
        {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
        {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
        {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
        {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
    }};
    static const Glyph space{0, 0, 0, 0, 0, 0, 0};
    static const Glyph hash{0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A};
    static const Glyph dash{0, 0, 0, 0x1F, 0, 0, 0};
    // The character functions need a non-negative value; a plain char above 127 may be negative,
    // which is undefined for them.
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u) != 0) return &letters[static_cast<std::size_t>(std::toupper(u) - 'A')];
    if (std::isdigit(u) != 0) return &digits[static_cast<std::size_t>(u - '0')];
    if (c == ' ') return &space;
    if (c == '#') return &hash;
    if (c == '-') return &dash;
    return nullptr;
}

// The label centred near the top (the card's about button covers the bottom), in white over a
// soft shadow, as large as fits.
void Label(Canvas& canvas, std::string_view text) {
    // Characters without a shape are dropped before anything is measured, so they leave no gap and
    // do not upset the centring.
    std::vector<const Glyph*> glyphs;
    for (char c : text) {
        if (const Glyph* g = GlyphOf(c)) glyphs.push_back(g);
    }
    if (glyphs.empty()) return;
    // A letter takes five cells and one cell of space, less the space after the last: four letters
    // make 23 cells.
    const int cells = static_cast<int>(glyphs.size()) * 6 - 1;
    // Cells are whole pixels, so letters stay crisp. For four letters on 512 x 512 the height
    // allows 5 and the width 19, so 5 is taken. The floor of 1 means a very long label can be
    // wider than the picture; x0 then goes negative and Block cuts off both ends.
    const int cell = std::max(1, std::min(static_cast<int>(canvas.height() * 0.075f / 7),
                                          static_cast<int>(canvas.width() * 0.86f / cells)));
    const int x0 = (canvas.width() - cells * cell) / 2;
    const int y0 = static_cast<int>(std::lround(canvas.height() * 0.06f));
    const int shadow = std::max(1, cell / 2);
    // The shadow of the whole label is laid down first. Doing both colours letter by letter would
    // let one letter's shadow fall on the white of the one before.
    for (int pass = 0; pass < 2; ++pass) {
        const int offset = pass == 0 ? shadow : 0;
        const Rgb colour = pass == 0 ? Rgb{0.03f, 0.04f, 0.08f} : Rgb{1, 1, 1};
        const float alpha = pass == 0 ? 0.5f : 1.0f;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const int gx = x0 + static_cast<int>(i) * 6 * cell;
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 5; ++column) {
                    // The shift binds tighter than the mask, so column 0 tests bit 4 and column 4
                    // tests bit 0.
                    if (((*glyphs[i])[static_cast<std::size_t>(row)] >> (4 - column) & 1) == 0)
                        continue;
                    canvas.Block(gx + column * cell + offset, y0 + row * cell + offset, cell,
                                 colour, alpha);
                }
            }
        }
    }
}

// One map serves all the kinds of picture, which is why each key opens with a word for its kind.
// Nothing here removes an entry, so every distinct key keeps its texture in memory. A new input
// that changes a picture needs a place in the key.
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Made() {
    static ProcessWide<std::map<std::string, std::shared_ptr<Texture>, std::less<>>,
                       Lifetime::Process>
        made;
    return made;
}

// Layers go ground, body, neck, head, label. The figure's parts share one opaque colour, so their
// overlaps do not show.
std::shared_ptr<Texture> PaintPortrait(const std::string& name, int w, int h,
                                       const PortraitLook& look) {
    Canvas canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Figure sizes follow the shorter side, so the head stays round and in proportion on wide and
    // tall pictures alike.
    const float s = std::min(fw, fh);
    // The shift is limited and then halved, keeping the figure's centre between a quarter and
    // three quarters of the width: 0.2 puts it at 0.6.
    const float cx = fw * (0.5f + std::clamp(look.figureShift, -0.5f, 0.5f) * 0.5f);
    const float headY = fh * 0.42f;
    // A calm vertical gradient in the hue, lighter behind the figure.
    const Rgb top = FromHsv(look.hue, 0.32f, 0.62f);
    // Adding 18 may pass 360; FromHsv wraps it.
    const Rgb bottom = FromHsv(look.hue + 18, 0.48f, 0.20f);
    const Rgb glow = FromHsv(look.hue, 0.22f, 0.90f);
    canvas.Ground([&](float x, float y) {
        const Rgb base = Mix(top, bottom, y / fh);
        // 1 at the centre of the head, falling to 0 at 0.6 of the shorter side. Squaring makes the
        // glow fade gently: halfway out its share is 0.25 * 0.3 = 0.075.
        const float near = std::clamp(1 - Length(x - cx, y - headY) / (0.6f * s), 0.f, 1.f);
        return Mix(base, glow, near * near * 0.3f);
    });
    // The figure: head, neck and shoulders reaching the bottom edge.
    const Rgb figure = FromHsv(look.hue, 0.16f, 0.94f);
    const float head = 0.15f * s;
    const float bodyTop = headY + head + 0.04f * s;
    // Rounded shoulders over a trunk that runs on below the picture's edge.
    const float shoulders = 0.3f * s, halfWidth = 0.36f * s;
    const float chest = bodyTop + shoulders;
    canvas.Paint(
        [&](float x, float y) {
            const float round = Oval(x, y, cx, chest, halfWidth, shoulders);
            const float trunk = y < chest ? 1e9f : std::fabs(x - cx) - halfWidth;
            return std::min(round, trunk);
        },
        figure, 1.0f);
    canvas.Paint(
        [&](float x, float y) {
            // The neck runs from the centre of the head to just inside the shoulders, so no gap
            // can open at either end.
            return Capsule(x, y, cx, headY, cx, bodyTop + 0.02f * s, 0.06f * s);
        },
        figure, 1.0f);
    canvas.Paint([&](float x, float y) { return Length(x - cx, y - headY) - head; }, figure, 1.0f);
    Label(canvas, look.label);
    return canvas.Finish(name);
}

// The ground fills the square to its corners, so the rounding is cut out by the mask at the end.
// The size is fixed, and the radius and rim are pixels of that fixed size.
std::shared_ptr<Texture> PaintTile(const std::string& name, TileLook look) {
    constexpr int side = 128;
    constexpr float radius = 20, rim = 8;
    Canvas canvas(side, side);
    const Rgb light{1, 1, 1};
    const Rgb lightBottom{0xD3 / 255.0f, 0xE4 / 255.0f, 0xEC / 255.0f};
    const Rgb steel{0x8C / 255.0f, 0x96 / 255.0f, 0xA8 / 255.0f};
    const Rgb steelBottom{0x63 / 255.0f, 0x6C / 255.0f, 0x7E / 255.0f};
    const bool locked = look == TileLook::Locked;
    canvas.Ground([&](float, float y) {
        // Only the locked look has the grey ground; the chosen one keeps the light ground and
        // gains a rim.
        return locked ? Mix(steel, steelBottom, y / side) : Mix(light, lightBottom, y / side);
    });
    if (look == TileLook::Chosen) {
        const Rgb accent{0x1D / 255.0f, 0x93 / 255.0f, 0xBA / 255.0f};
        // Negating the distance and taking off rim leaves a band 8 pixels deep along the inside of
        // the edge: 3 pixels in gives 3 - 8 = -5, painted, and 10 pixels in gives 2, not painted.
        // The corners outside the frame are painted too, and the mask clears them.
        canvas.Paint(
            [&](float x, float y) { return -RoundedFrame(x, y, side, side, radius) - rim; }, accent,
            1);
    }
    // The same one-pixel ramp as in Paint, here applied to opacity.
    canvas.Mask([&](float x, float y) { return 0.5f - RoundedFrame(x, y, side, side, radius); });
    return canvas.Finish(name);
}

// A two-position switch as wide as its place: a dim pill track and, over the active half, a
// light pill that the active caption (in the accent colour) sits on.
std::shared_ptr<Texture> PaintSwitch(const std::string& name, int w, int h, bool on) {
    // No ground is painted: the canvas starts fully transparent, so what lies outside the pill
    // stays clear without a mask.
    Canvas canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float radius = fh / 2;
    const Rgb track{0x0B / 255.0f, 0x10 / 255.0f, 0x1C / 255.0f};
    const Rgb accent{0x1D / 255.0f, 0x93 / 255.0f, 0xBA / 255.0f};
    canvas.Paint([&](float x, float y) { return RoundedFrame(x, y, fw, fh, radius); }, track,
                 0.85f);
    // The absolute value turns the filled shape into a line reaching 1.5 pixels to each side of
    // the edge. Along the straight sides the outer half falls off the canvas.
    canvas.Paint(
        [&](float x, float y) { return std::fabs(RoundedFrame(x, y, fw, fh, radius)) - 1.5f; },
        accent, 1);
    // For 200 x 60 the inset is 6, so the light pill spans 6..100 when on and 100..194 when off.
    // Its corner radius, 30 - 6 = 24, is half its height of 48, which keeps the ends fully round.
    const float inset = std::max(3.0f, fh * 0.1f);
    const float half = fw / 2;
    const float left = on ? inset : half;
    const float right = on ? half : fw - inset;
    canvas.Paint(
        [&](float x, float y) {
            return RoundedFrame(x - left, y - inset, right - left, fh - 2 * inset, radius - inset);
        },
        Rgb{1, 1, 1}, 1);
    return canvas.Finish(name);
}

// A rounded card of one colour and opacity, for a backing that a white tint leaves as it is.
std::shared_ptr<Texture> PaintCard(const std::string& name, int w, int h, Color fill,
                                   float radius) {
    Canvas canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The radius arrives already limited by CardUnlessDrawn to what RoundedFrame can take.
    canvas.Paint([&](float x, float y) { return RoundedFrame(x, y, fw, fh, radius); },
                 Rgb{fill.r, fill.g, fill.b}, fill.a);
    return canvas.Finish(name);
}

// A tick in the given colour on a transparent ground.
std::shared_ptr<Texture> PaintTick(const std::string& name, int side, Rgb colour) {
    Canvas canvas(side, side);
    const float s = static_cast<float>(side);
    const float stroke = s * 0.09f;
    canvas.Paint(
        [&](float x, float y) {
            // Both strokes share the point (0.42, 0.72) and are joined before painting, so the
            // bend is smoothed as one shape. On a side of 100 the line goes from (22, 52) down to
            // (42, 72) and up to (80, 30), 18 pixels thick, as stroke is a radius.
            return std::min(Capsule(x, y, s * 0.22f, s * 0.52f, s * 0.42f, s * 0.72f, stroke),
                            Capsule(x, y, s * 0.42f, s * 0.72f, s * 0.80f, s * 0.30f, stroke));
        },
        colour, 1);
    return canvas.Finish(name);
}

// Four corner brackets on a dark round ground: the mark of a photo that opens full size.
std::shared_ptr<Texture> PaintExpand(const std::string& name, int side) {
    Canvas canvas(side, side);
    const float s = static_cast<float>(side), c = s / 2;
    canvas.Paint([&](float x, float y) { return Length(x - c, y - c) - s * 0.48f; },
                 Rgb{0x14 / 255.0f, 0x1A / 255.0f, 0x2A / 255.0f}, 0.85f);
    // For a side of 100 the corners lie at 28 and 72 and the arms are 16 long. The arms end at 44
    // and 56, and their round caps leave about 2 pixels between neighbouring brackets.
    const float stroke = s * 0.05f, near = s * 0.28f, far = s * 0.72f, arm = s * 0.16f;
    canvas.Paint(
        [&](float x, float y) {
            // Starts above any real distance, so the first capsule always replaces it.
            float d = 1e9f;
            for (float cx : {near, far}) {
                for (float cy : {near, far}) {
                    // Arms point towards the middle: right and down from the upper-left corner,
                    // left and up from the lower-right one.
                    const float dx = cx < c ? arm : -arm, dy = cy < c ? arm : -arm;
                    d = std::min({d, Capsule(x, y, cx, cy, cx + dx, cy, stroke),
                                  Capsule(x, y, cx, cy, cx, cy + dy, stroke)});
                }
            }
            return d;
        },
        Rgb{1, 1, 1}, 1);
    return canvas.Finish(name);
}

// Signed distance to a rounded box of size w x h whose upper-left corner is (x0, y0).
float BoxAt(float x, float y, float x0, float y0, float w, float h, float radius) {
    return RoundedFrame(x - x0, y - y0, w, h, radius);
}

// A guide page's picture: a small sketch of the game screen showing what the page's texts
// talk about (1 a move: tools, a marked zone, the three intensities; 2 the laughter and
// irritation bars and the pulsing sensitivity circle; 3 the hatched areas on the bars and the
// stamina ring; 4 an episode card with its sensitivity table and a secret combination).
std::shared_ptr<Texture> PaintGuidePage(const std::string& name, int w, int h, int page) {
    // The helpers below capture the canvas by reference and paint at once, so the order of calls
    // is the order of layers. Positions are shares of the width and height, while round shapes are
    // sized by the shorter side.
    Canvas canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float s = std::min(fw, fh);
    const Rgb top{0x24 / 255.0f, 0x2E / 255.0f, 0x48 / 255.0f};
    const Rgb bottom{0x0E / 255.0f, 0x13 / 255.0f, 0x20 / 255.0f};
    const Rgb white{1, 1, 1};
    const Rgb accent{0x1D / 255.0f, 0x93 / 255.0f, 0xBA / 255.0f};
    const Rgb yellow{0xFF / 255.0f, 0xEB / 255.0f, 0x04 / 255.0f};
    const Rgb red{0xE0 / 255.0f, 0x41 / 255.0f, 0x3C / 255.0f};
    const Rgb figure{0xC8 / 255.0f, 0xC2 / 255.0f, 0xD8 / 255.0f};
    canvas.Ground([&](float, float y) { return Mix(top, bottom, y / fh); });
    // The girl in the middle of the screen.
    auto girl = [&](float cx) {
        const float head = 0.08f * s;
        canvas.Paint([&](float x, float y) { return Length(x - cx, y - 0.3f * fh) - head; }, figure,
                     1);
        canvas.Paint(
            [&](float x, float y) {
                // The body's upper cap starts 0.018 of the shorter side below the centre of the
                // head, well within the head's radius of 0.08, so the two overlap.
                return Capsule(x, y, cx, 0.3f * fh + head * 1.6f, cx, 0.86f * fh, 0.11f * s);
            },
            figure, 1);
    };
    // A vertical bar at x with its fill from the bottom up to share.
    auto bar = [&](float x, float share, Rgb fill) {
        const float bw = 0.05f * fw, y0 = 0.12f * fh, bh = 0.76f * fh;
        canvas.Paint([&](float px, float py) { return BoxAt(px, py, x, y0, bw, bh, bw / 2); },
                     Rgb{0, 0, 0}, 0.4f);
        // Rows count downwards, so a fill that rises from the bottom starts at y0 + bh - filled.
        // With a height of 100 and share 0.3, the bar spans 12..88 and its fill 65.2..88.
        const float filled = bh * share;
        canvas.Paint(
            [&](float px, float py) {
                return BoxAt(px, py, x, y0 + bh - filled, bw, filled, bw / 2);
            },
            fill, 1);
    };
    // Diagonal hatching over a stretch of a bar.
    auto hatch = [&](float x, float from, float to) {
        // Here from and to are counted from the top of the bar, unlike the share in bar. On a
        // height of 100, 0.1 to 0.25 covers rows 19.6 to 31.
        const float bw = 0.05f * fw, y0 = 0.12f * fh + 0.76f * fh * from;
        const float hh = 0.76f * fh * (to - from);
        canvas.Paint(
            [&](float px, float py) {
                const float inside = BoxAt(px, py, x, y0, bw, hh, 2);
                const float period = 0.02f * s;
                // px + py is constant along a diagonal, so its remainder gives slanting stripes.
                // The added 1000 periods do not move them. With a period of 10, remainders from 3
                // to 7 are inside a stripe, so two fifths of the area is painted.
                const float stripe =
                    std::fabs(std::fmod(px + py + 1000 * period, period) - period / 2) -
                    period * 0.2f;
                // The larger of two distances keeps only what lies in both shapes, which cuts the
                // stripes off at the box.
                return std::max(inside, stripe);
            },
            yellow, 1);
    };
    // width is half the line's thickness: radius 0.07 and width 0.012 paint from 0.058 to 0.082.
    auto ring = [&](float cx, float cy, float r, float width, Rgb colour) {
        canvas.Paint(
            [&](float x, float y) { return std::fabs(Length(x - cx, y - cy) - r) - width; }, colour,
            1);
    };
    switch (page) {
        case 1: {
            for (int k = 0; k < 3; ++k) {
                const float cy = fh * (0.25f + 0.22f * static_cast<float>(k));
                canvas.Paint(
                    [&](float x, float y) { return Length(x - 0.1f * fw, y - cy) - 0.07f * s; },
                    k == 0 ? accent : white, 1);
            }
            girl(0.45f * fw);
            ring(0.45f * fw, 0.6f * fh, 0.07f * s, 0.012f * s, yellow);
            const Rgb powers[3] = {white, accent, red};
            for (int k = 0; k < 3; ++k) {
                // Boxes start at 0.3, 0.46 and 0.62 of the height and are 0.11 tall, leaving 0.05
                // between them.
                const float y0 = fh * (0.3f + 0.16f * static_cast<float>(k));
                canvas.Paint(
                    [&](float x, float y) {
                        return BoxAt(x, y, 0.68f * fw, y0, 0.24f * fw, 0.11f * fh, 0.05f * fh);
                    },
                    powers[k], 1);
            }
            break;
        }
        case 2:
            girl(0.45f * fw);
            bar(0.78f * fw, 0.55f, white);
            bar(0.88f * fw, 0.3f, red);
            // Two rings about one centre, the inner at half the outer's radius.
            ring(0.65f * fw, 0.5f * fh, 0.07f * s, 0.014f * s, accent);
            ring(0.65f * fw, 0.5f * fh, 0.035f * s, 0.01f * s, accent);
            break;
        case 3:
            girl(0.4f * fw);
            bar(0.78f * fw, 0.55f, white);
            bar(0.88f * fw, 0.3f, red);
            hatch(0.78f * fw, 0.1f, 0.25f);
            hatch(0.88f * fw, 0.45f, 0.6f);
            // The full black ring goes first. The accent ring over it skips the upper right
            // quarter, where x is above cx and y below cy, so black shows through there.
            ring(0.14f * fw, 0.78f * fh, 0.08f * s, 0.02f * s, Rgb{0, 0, 0});
            canvas.Paint(
                [&](float x, float y) {
                    const float cx = 0.14f * fw, cy = 0.78f * fh;
                    const float d = std::fabs(Length(x - cx, y - cy) - 0.08f * s) - 0.02f * s;
                    // Three quarters of the ring are left.
                    return (x > cx && y < cy) ? 1e9f : d;
                },
                accent, 1);
            break;
        // Page 4 comes here, and so does any number other than 1, 2 or 3.
        default: {
            canvas.Paint(
                [&](float x, float y) {
                    return BoxAt(x, y, 0.08f * fw, 0.1f * fh, 0.4f * fw, 0.8f * fh, 0.04f * s);
                },
                Rgb{0x14 / 255.0f, 0x1A / 255.0f, 0x2A / 255.0f}, 1);
            canvas.Paint(
                [&](float x, float y) { return Length(x - 0.28f * fw, y - 0.3f * fh) - 0.1f * s; },
                figure, 1);
            for (int k = 0; k < 5; ++k) {
                // Five rows from 0.5 to 0.78 of the height, ending inside the card, whose lower
                // edge is at 0.9. The first is shorter and in the accent colour, like a heading.
                const float y0 = fh * (0.5f + 0.07f * static_cast<float>(k));
                canvas.Paint(
                    [&](float x, float y) {
                        return BoxAt(x, y, 0.13f * fw, y0, (k == 0 ? 0.16f : 0.28f) * fw,
                                     0.025f * fh, 2);
                    },
                    k == 0 ? accent : white, 1);
            }
            for (int k = 0; k < 3; ++k) {
                const float cx = fw * (0.62f + 0.12f * static_cast<float>(k));
                canvas.Paint(
                    [&](float x, float y) { return Length(x - cx, y - 0.5f * fh) - 0.05f * s; },
                    k == 1 ? accent : white, 1);
            }
            break;
        }
    }
    return canvas.Finish(name);
}

// A gold coin with a darker rim and a raised centre.
std::shared_ptr<Texture> PaintCoin(const std::string& name, int side) {
    // Discs are stacked rather than cut out: on a side of 100 the face of radius 40 covers the rim
    // of radius 48 except for its outer 8 pixels, and the raised ring lies between 23 and 29.
    Canvas canvas(side, side);
    const float s = static_cast<float>(side), c = s / 2;
    const Rgb rim{0xC9 / 255.0f, 0x8F / 255.0f, 0x0A / 255.0f};
    const Rgb face{0xFF / 255.0f, 0xD2 / 255.0f, 0x3A / 255.0f};
    const Rgb centre{0xFF / 255.0f, 0xEB / 255.0f, 0x04 / 255.0f};
    canvas.Paint([&](float x, float y) { return Length(x - c, y - c) - s * 0.48f; }, rim, 1);
    canvas.Paint([&](float x, float y) { return Length(x - c, y - c) - s * 0.40f; }, face, 1);
    canvas.Paint(
        [&](float x, float y) { return std::fabs(Length(x - c, y - c) - s * 0.26f) - s * 0.03f; },
        centre, 1);
    return canvas.Finish(name);
}

// The rectangle is taken from the texture, not from the size asked for, since painters may work at
// a limited size. The texture must not be null.
std::shared_ptr<Sprite> Whole(const std::string& name, const std::shared_ptr<Texture>& texture) {
    return std::make_shared<Sprite>(
        name, texture,
        Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())});
}

}  // namespace

bool HasPictureFile(std::string_view name) {
    // The name has to be a single file name within the pictures folder, so separators and any ".."
    // are refused; "a..b" is refused as well.
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos) {
        return false;
    }
    std::error_code ec;
    // With an error code the check does not throw on a file system error but reads false, and the
    // picture is painted instead. The answer is not remembered, so the disk is asked on each call.
    return std::filesystem::is_regular_file(DataPath("pictures/" + std::string(name) + ".png"), ec);
}

std::shared_ptr<Texture> Portrait(const std::string& name, int width, int height,
                                  const PortraitLook& look) {
    // Limited before the key is built, so sizes that paint alike share an entry: widths 0 and 1
    // are one picture. The upper limit also keeps width * height * 4 within an int, at 67,108,864
    // for the largest picture.
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    // Holds everything PaintPortrait uses, the name included because the texture carries it. The
    // numbers are written with six decimals, so looks that differ by less than that can share a
    // texture.
    const std::string key = "portrait|" + name + "|" + std::to_string(width) + "x" +
                            std::to_string(height) + "|" + std::to_string(look.hue) + "|" +
                            look.label + "|" + std::to_string(look.figureShift);
    auto& made = Made();
    auto found = made.find(key);
    // The painter runs only on a miss. Later calls with the same key get the same shared texture,
    // so changing its pixels would change it for every holder.
    if (found == made.end())
        found = made.emplace(key, PaintPortrait(name, width, height, look)).first;
    return found->second;
}

std::shared_ptr<Texture> Tile(const std::string& name, TileLook look) {
    // No size in the key, because PaintTile works at a single size.
    const std::string key = "tile|" + name + "|" + std::to_string(static_cast<int>(look));
    auto& made = Made();
    auto found = made.find(key);
    if (found == made.end()) found = made.emplace(key, PaintTile(name, look)).first;
    return found->second;
}

std::shared_ptr<Sprite> PortraitUnlessDrawn(const std::shared_ptr<Sprite>& sprite, Vector2 size,
                                            const PortraitLook& look) {
    // A null sprite is handed back as null, not replaced.
    if (!sprite) return sprite;
    // A sprite that already has pixels is kept without asking the disk. Otherwise one with a
    // picture file is kept too, and only the rest get a painted sprite under the same name.
    if (sprite->texture() && !sprite->texture()->pixels().empty()) return sprite;
    if (HasPictureFile(sprite->name())) return sprite;
    return PortraitUnlessDrawn(sprite->name(), size, look);
}

std::shared_ptr<Sprite> PortraitUnlessDrawn(const std::string& name, Vector2 size,
                                            const PortraitLook& look) {
    // The sprite gets just the name and size here; no texture is painted or stored in the map.
    if (HasPictureFile(name)) return std::make_shared<Sprite>(name, size);
    // Painted at the place's aspect, no larger than maxSide.
    const float longest = std::max({size.x, size.y, 1.0f});
    // Shrinks only, and by one factor for both sides, so the aspect holds: a longest side of twice
    // maxSide gives 0.5. The 1.0 among the candidates for longest keeps the divisor above 0 for an
    // empty size.
    const float scale = std::min(1.0f, static_cast<float>(maxSide) / longest);
    // Size and result are each held to at least 1, since the short side of a very long place could
    // round to 0.
    const int w = std::max(1, static_cast<int>(std::lround(std::max(size.x, 1.0f) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(std::max(size.y, 1.0f) * scale)));
    return Whole(name, Portrait(name, w, h, look));
}

std::shared_ptr<Sprite> TileUnlessDrawn(const std::string& name, Vector2 size, TileLook look) {
    // size matters only in this case; the painted tile has its own.
    if (HasPictureFile(name)) return std::make_shared<Sprite>(name, size);
    return Whole(name, Tile(name, look));
}

std::shared_ptr<Sprite> SwitchUnlessDrawn(const std::string& name, Vector2 size, bool on) {
    if (HasPictureFile(name)) return std::make_shared<Sprite>(name, size);
    // Each side is limited on its own, so 2048 x 100 becomes 1024 x 100. The lower limit of 8
    // matters to PaintSwitch: its inset of at least 3 pixels at top and bottom still leaves a pill
    // 2 pixels high.
    const int w = std::clamp(static_cast<int>(std::lround(size.x)), 8, 1024);
    const int h = std::clamp(static_cast<int>(std::lround(size.y)), 8, 1024);
    // The state is part of the key, as the same name and size are painted differently for on and
    // off.
    const std::string key = "switch|" + name + "|" + std::to_string(w) + "x" + std::to_string(h) +
                            (on ? "|on" : "|off");
    auto& made = Made();
    auto found = made.find(key);
    if (found == made.end()) found = made.emplace(key, PaintSwitch(name, w, h, on)).first;
    return Whole(name, found->second);
}

std::shared_ptr<Sprite> TickUnlessDrawn(const std::string& name, Vector2 size, Color colour) {
    if (HasPictureFile(name)) return std::make_shared<Sprite>(name, size);
    // The tick is square, fitted to the shorter side: a place of 100 x 40 gives 40 x 40.
    const int side = std::clamp(static_cast<int>(std::lround(std::min(size.x, size.y))), 8, 512);
    const std::string key = "tick|" + name + "|" + std::to_string(side);
    auto& made = Made();
    auto found = made.find(key);
    if (found == made.end()) {
        found = made.emplace(key, PaintTick(name, side, Rgb{colour.r, colour.g, colour.b})).first;
    }
    return Whole(name, found->second);
}

std::shared_ptr<Sprite> CoinUnlessDrawn(const std::string& name, Vector2 size) {
    if (HasPictureFile(name)) return std::make_shared<Sprite>(name, size);
    // Fitted to the shorter side, so the coin stays round in an oblong place.
    const int side = std::clamp(static_cast<int>(std::lround(std::min(size.x, size.y))), 8, 512);
    const std::string key = "coin|" + name + "|" + std::to_string(side);
    auto& made = Made();
    auto found = made.find(key);
    if (found == made.end()) found = made.emplace(key, PaintCoin(name, side)).first;
    return Whole(name, found->second);
}

std::shared_ptr<Sprite> CardUnlessDrawn(const std::string& name, Vector2 size, Color fill,
                                        float cornerRadius) {
    if (HasPictureFile(name)) return std::make_shared<Sprite>(name, size);
    const int w = std::clamp(static_cast<int>(std::lround(size.x)), 1, 2048);
    const int h = std::clamp(static_cast<int>(std::lround(size.y)), 1, 2048);
    // Half the shorter side is the most RoundedFrame can round: a 200 x 40 card asked for a radius
    // of 50 gets 20.
    const float radius = std::clamp(cornerRadius, 0.0f, static_cast<float>(std::min(w, h)) / 2);
    const std::string key = "card|" + name + "|" + std::to_string(w) + "x" + std::to_string(h);
    auto& made = Made();
    auto found = made.find(key);
    if (found == made.end()) found = made.emplace(key, PaintCard(name, w, h, fill, radius)).first;
    return Whole(name, found->second);
}

std::shared_ptr<Sprite> ExpandUnlessDrawn(const std::string& name, Vector2 size) {
    if (HasPictureFile(name)) return std::make_shared<Sprite>(name, size);
    // Square, so that the round ground is a circle, and at least 8 pixels, since every stroke is a
    // share of the side.
    const int side = std::clamp(static_cast<int>(std::lround(std::min(size.x, size.y))), 8, 512);
    const std::string key = "expand|" + name + "|" + std::to_string(side);
    auto& made = Made();
    auto found = made.find(key);
    if (found == made.end()) found = made.emplace(key, PaintExpand(name, side)).first;
    return Whole(name, found->second);
}

std::shared_ptr<Sprite> GuidePageUnlessDrawn(const std::string& name, Vector2 size, int page) {
    if (HasPictureFile(name)) return std::make_shared<Sprite>(name, size);
    const float longest = std::max({size.x, size.y, 1.0f});
    // A page may be up to twice maxSide on its longer side, double what a portrait gets. This
    // scale is also the only upper limit, as the lines below set just a lower one.
    const float scale = std::min(1.0f, 2.0f * static_cast<float>(maxSide) / longest);
    const int w = std::max(8, static_cast<int>(std::lround(std::max(size.x, 1.0f) * scale)));
    const int h = std::max(8, static_cast<int>(std::lround(std::max(size.y, 1.0f) * scale)));
    // The page number is in the key, so one name may serve several pages. A number outside 1 to 4
    // paints like page 4 but takes an entry of its own.
    const std::string key = "guide|" + name + "|" + std::to_string(w) + "x" + std::to_string(h) +
                            "|" + std::to_string(page);
    auto& made = Made();
    auto found = made.find(key);
    if (found == made.end()) found = made.emplace(key, PaintGuidePage(name, w, h, page)).first;
    return Whole(name, found->second);
}

}  // namespace velmora::placeholder_pictures
