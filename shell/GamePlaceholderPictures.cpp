/*
 * Paints flat pictures from geometry: each shape is a function giving the signed distance from a
 * pixel to an outline, and Painter turns that distance into smooth coverage and blends a colour
 * in. Shapes are painted one over another, so the order of the calls is the stacking order.
 * Painted keeps finished textures for the run under name and size. Sprites go through UnlessDrawn,
 * which asks for a picture file first, while the timer textures and the hatching go to Painted
 * directly.
 */
#include "shell/GamePlaceholderPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

#include "platform/core/ProcessState.h"
#include "shell/PixelCanvas.h"
#include "shell/PlaceholderPictures.h"

namespace velmora::game_pictures {

namespace {

using painting::Length;
using painting::ToByte;

// An RGBA picture with rows from the top, painted over with edge-smoothed shapes given as
// signed distances (pixels, below 0 inside).
class Painter : public painting::PixelCanvas {
public:
    using PixelCanvas::PixelCanvas;

    // A vertical gradient from top to bottom over the whole picture.
    void Ground(Color top, Color bottom) {
        for (int y = 0; y < h; ++y) {
            const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            const Color c(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                          top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t);
            for (int x = 0; x < w; ++x) Set(x, y, c);
        }
    }

    // Takes 0.5 - d at the pixel's centre as the covered share: d = -0.5 or less is full, 0 on the
    // outline is half, 0.5 or more is nothing. The edge is soft over one pixel as long as the
    // function measures in pixels; other units would blur it or make it jagged.
    void Paint(const std::function<float(float, float)>& distance, Color colour) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float d =
                    distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float cover = std::clamp(0.5f - d, 0.f, 1.f);
                if (cover > 0) Blend(x, y, colour, cover * colour.a);
            }
        }
    }

private:
    // Overwrites the pixel together with its alpha, unlike Blend, so Ground wipes whatever was
    // painted before it and has to come first.
    void Set(int x, int y, Color c) {
        std::uint8_t* px = At(x, y);
        px[0] = ToByte(c.r);
        px[1] = ToByte(c.g);
        px[2] = ToByte(c.b);
        px[3] = ToByte(c.a);
    }
    // Lays the colour over the pixel with straight alpha, which is why the mix is divided by the
    // resulting alpha. Over a clear pixel, a = 0.5 gives out = 0.5 and the colour undimmed; over
    // an opaque one, out = 1 and an even mix of the two.
    void Blend(int x, int y, Color c, float a) {
        std::uint8_t* px = At(x, y);
        const float under = px[3] / 255.0f;
        const float out = a + under * (1 - a);
        if (out <= 0) return;
        const float mine[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) {
            px[i] = ToByte((mine[i] * a + px[i] / 255.0f * under * (1 - a)) / out);
        }
        px[3] = ToByte(out);
    }
};

// Shapes, in pixels from the picture's top-left corner.
float Disc(float x, float y, Vector2 c, float r) {
    return Length(x - c.x, y - c.y) - r;
}
// The absolute value folds inside and outside onto the circle, which leaves a band 2 * half wide:
// r = 50 and half = 8 cover radii 42 to 58.
float Ring(float x, float y, Vector2 c, float r, float half) {
    return std::fabs(Disc(x, y, c, r)) - half;
}
float Segment(float x, float y, Vector2 a, Vector2 b, float r) {
    return painting::Capsule(x, y, a.x, a.y, b.x, b.y, r);
}
// A regular star of `points` points about c, outer radius r, inner radius r * inner, one
// point straight up: the signed distance to its outline, a polygon of straight edges.
float Star(float x, float y, Vector2 c, float r, int points, float inner) {
    const float pi = std::numbers::pi_v<float>;
    const int corners = points * 2;
    float nearest = 1e30f;
    bool inside = false;
    auto corner = [&](int i) {
        // Even corners lie on the outer radius and odd ones on the inner, pi / points apart: five
        // points give ten corners, 36 degrees from each other. Corner 0 points up because y grows
        // downwards and the cosine is subtracted.
        const float angle = pi * static_cast<float>(i) / static_cast<float>(points);
        const float radius = i % 2 == 0 ? r : r * inner;
        return Vector2{c.x + radius * std::sin(angle), c.y - radius * std::cos(angle)};
    };
    for (int i = 0; i < corners; ++i) {
        const Vector2 a = corner(i);
        const Vector2 b = corner((i + 1) % corners);
        nearest = std::min(nearest, Segment(x, y, a, b, 0));
        // Even-odd crossing of a ray to the right.
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            // The two ends lie on different sides of the ray's height, so b.y - a.y is not 0 in
            // the division. Using the same > for both ends also counts a corner shared by two
            // edges once where the outline passes through the ray.
            inside = !inside;
        }
    }
    return inside ? -nearest : nearest;
}

Color Shade(Color c, float by) {
    return Color(c.r * by, c.g * by, c.b * by, c.a);
}

constexpr Color accent{0x1D / 255.0f, 0x93 / 255.0f, 0xBA / 255.0f, 1};
constexpr Color yellow{1, 0xEB / 255.0f, 0x04 / 255.0f, 1};
constexpr Color red{0xE0 / 255.0f, 0x41 / 255.0f, 0x3C / 255.0f, 1};
constexpr Color white{1, 1, 1, 1};

// Each result's ground and sign. The signs: a drained stamina circle (her stamina ran out),
// a clock (time ran out), a jagged burst (irritation ran over), one star (a win), three stars
// (a win on the hardest level).
void PaintResult(Painter& p, GameResultType result) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const Vector2 c{w / 2, h / 2};
    const float r = std::min(w, h) * 0.32f;
    switch (result) {
        case GameResultType::DefeatLives:
            p.Ground(Color(0.16f, 0.19f, 0.30f, 1), Color(0.05f, 0.06f, 0.11f, 1));
            p.Paint([=](float x, float y) { return Ring(x, y, c, r, r * 0.12f); },
                    Shade(accent, 0.6f));
            // What is left of the stamina: a thin sliver at the top of the circle.
            p.Paint(
                [=](float x, float y) {
                    const float ring = Ring(x, y, c, r, r * 0.12f);
                    const float angle = std::atan2(x - c.x, c.y - y);
                    // The larger of two distances keeps only what lies in both shapes. The angle,
                    // measured from straight up, is multiplied by r to become an arc length in
                    // pixels, as Paint expects; 0.35 radians to each side make a sliver of about
                    // 40 degrees.
                    return std::max(ring, (std::fabs(angle) - 0.35f) * r);
                },
                accent);
            break;
        case GameResultType::DefeatTimer:
            p.Ground(Color(0.20f, 0.18f, 0.30f, 1), Color(0.07f, 0.05f, 0.12f, 1));
            p.Paint([=](float x, float y) { return Ring(x, y, c, r, r * 0.09f); }, white);
            p.Paint(
                [=](float x, float y) {
                    return Segment(x, y, c, {c.x, c.y - r * 0.7f}, r * 0.07f);
                },
                white);
            p.Paint(
                [=](float x, float y) {
                    return Segment(x, y, c, {c.x + r * 0.5f, c.y}, r * 0.07f);
                },
                white);
            p.Paint([=](float x, float y) { return Disc(x, y, c, r * 0.12f); }, red);
            break;
        case GameResultType::DefeatSens:
            p.Ground(Color(0.34f, 0.10f, 0.12f, 1), Color(0.12f, 0.03f, 0.05f, 1));
            p.Paint([=](float x, float y) { return Star(x, y, c, r * 1.1f, 12, 0.62f); }, red);
            p.Paint([=](float x, float y) { return Disc(x, y, c, r * 0.45f); },
                    Color(0.12f, 0.03f, 0.05f, 1));
            p.Paint(
                [=](float x, float y) {
                    // The stroke and the dot after it form an exclamation mark: with its round end
                    // the stroke stops 0.13r below the centre and the dot starts at 0.17r, which
                    // leaves the gap.
                    return Segment(x, y, {c.x, c.y - r * 0.3f}, {c.x, c.y + r * 0.05f}, r * 0.08f);
                },
                white);
            p.Paint(
                [=](float x, float y) {
                    return Disc(x, y, {c.x, c.y + r * 0.25f}, r * 0.08f);
                },
                white);
            break;
        case GameResultType::Win:
            p.Ground(Color(0.11f, 0.42f, 0.55f, 1), Color(0.04f, 0.14f, 0.22f, 1));
            p.Paint([=](float x, float y) { return Disc(x, y, c, r * 1.05f); },
                    Color(1, 1, 1, 0.12f));
            p.Paint([=](float x, float y) { return Star(x, y, c, r, 5, 0.45f); }, yellow);
            break;
        case GameResultType::WinHard:
            p.Ground(Color(0.45f, 0.33f, 0.06f, 1), Color(0.16f, 0.10f, 0.02f, 1));
            p.Paint(
                [=](float x, float y) {
                    return Star(x, y, {c.x, c.y - r * 0.15f}, r * 0.8f, 5, 0.45f);
                },
                yellow);
            p.Paint(
                [=](float x, float y) {
                    return Star(x, y, {c.x - r * 1.2f, c.y + r * 0.35f}, r * 0.45f, 5, 0.45f);
                },
                white);
            p.Paint(
                [=](float x, float y) {
                    return Star(x, y, {c.x + r * 1.2f, c.y + r * 0.35f}, r * 0.45f, 5, 0.45f);
                },
                white);
            break;
    }
}

// The offer: a tool's gift box, the first time with a question's accent, after the reward a
// plainer box (the extra tool is already the player's).
void PaintAds(Painter& p, bool first) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const Vector2 c{w / 2, h * 0.55f};
    const float s = std::min(w, h) * 0.3f;
    p.Ground(first ? Color(0.10f, 0.36f, 0.48f, 1) : Color(0.16f, 0.22f, 0.34f, 1),
             Color(0.05f, 0.08f, 0.14f, 1));
    const auto box = [](float x, float y, Vector2 centre, Vector2 half) {
        // ox and oy tell how far the point lies past the sides, negative within them. Outside, the
        // first term measures to the side or corner, 3 and 4 giving 5; inside, it is 0 and the
        // second term gives the depth to the nearest side as a negative number.
        const float ox = std::fabs(x - centre.x) - half.x, oy = std::fabs(y - centre.y) - half.y;
        return Length(std::max(ox, 0.f), std::max(oy, 0.f)) + std::min(std::max(ox, oy), 0.f);
    };
    p.Paint(
        [=](float x, float y) {
            return box(x, y, c, {s, s * 0.75f});
        },
        first ? yellow : accent);
    p.Paint(
        [=](float x, float y) {
            return box(x, y, {c.x, c.y - s * 0.85f}, {s * 1.1f, s * 0.18f});
        },
        first ? yellow : accent);
    p.Paint(
        [=](float x, float y) {
            return box(x, y, {c.x, c.y - s * 0.1f}, {s * 0.14f, s * 0.95f});
        },
        first ? red : white);
    p.Paint(
        [=](float x, float y) {
            // The smaller of two distances joins shapes, so both loops of the bow are painted in
            // one pass.
            return std::min(Disc(x, y, {c.x - s * 0.3f, c.y - s * 1.15f}, s * 0.22f),
                            Disc(x, y, {c.x + s * 0.3f, c.y - s * 1.15f}, s * 0.22f));
        },
        first ? red : white);
}

using Key = std::tuple<std::string, int, int>;

// Runs paint only on the first call with a given name and size. A later call with the same key
// gets the finished texture and its paint is not run, so a different look needs a different name.
template <class Paint>
std::shared_ptr<Texture> Painted(const std::string& name, int width, int height, Paint paint) {
    static ProcessWide<std::map<Key, std::shared_ptr<Texture>>, Lifetime::Process> made;
    auto& texture = made[{name, width, height}];
    if (!texture) {
        Painter painter(width, height);
        paint(painter);
        texture = painter.Finish(name);
    }
    return texture;
}

std::pair<int, int> PixelSize(Vector2 size) {
    // The pictures keep to a modest size: a window scales them like every picture.
    constexpr int largest = 480;
    // Only shrinks, and keeps the proportions: 960 x 540 becomes 480 x 270, while 200 x 100 stays
    // as it is. The lower bound of 1 keeps a thin side from rounding to nothing, as 2000 x 1 would
    // at scale 0.24.
    const float scale = std::min(1.0f, static_cast<float>(largest) / std::max(size.x, size.y));
    return {std::max(1, static_cast<int>(std::lround(size.x * scale))),
            std::max(1, static_cast<int>(std::lround(size.y * scale)))};
}

template <class Paint>
std::shared_ptr<Sprite> UnlessDrawn(const std::string& name, Vector2 size, Paint paint) {
    // With a picture file nothing is painted: the sprite carries just the name and the size asked
    // for.
    if (placeholder_pictures::HasPictureFile(name)) return std::make_shared<Sprite>(name, size);
    const auto [width, height] = PixelSize(size);
    return std::make_shared<Sprite>(
        name, Painted(name, width, height, paint),
        Rect{0, 0, static_cast<float>(width), static_cast<float>(height)});
}

}  // namespace

const char* ResultPictureName(GameResultType result) {
    static constexpr std::array<const char*, 5> names = {
        "result_defeat_lives", "result_defeat_timer", "result_defeat_sens", "result_win",
        "result_win_hard"};
    // The enum's number picks the name, so the list has to keep the order of GameResultType. A
    // negative value becomes a huge index in the unsigned cast and, like any number past the end,
    // falls back to the first name.
    const auto index = static_cast<std::size_t>(result);
    return index < names.size() ? names[index] : names[0];
}

std::shared_ptr<Sprite> ResultPicture(GameResultType result, Vector2 size) {
    return UnlessDrawn(ResultPictureName(result), size,
                       [result](Painter& p) { PaintResult(p, result); });
}

std::shared_ptr<Sprite> AdsPicture(bool first, Vector2 size) {
    return UnlessDrawn(first ? firstAdsPictureName : adsPictureName, size,
                       [first](Painter& p) { PaintAds(p, first); });
}

std::shared_ptr<Texture> TimerFrame(Color fill, Color rim) {
    constexpr int side = 128;
    return Painted("timer_frame", side, side, [fill, rim](Painter& p) {
        const Vector2 c{side / 2.0f, side / 2.0f};
        // Radius 63 in a square of 128 pixels leaves one pixel for the smooth edge. The fill then
        // covers all but the outer 3 pixels, which remain as the rim.
        p.Paint([c](float x, float y) { return Disc(x, y, c, side / 2.0f - 1); }, rim);
        p.Paint([c](float x, float y) { return Disc(x, y, c, side / 2.0f - 4); }, fill);
    });
}

std::shared_ptr<Texture> TimerRing(Color fill) {
    constexpr int side = 128;
    return Painted("timer_ring", side, side, [fill](Painter& p) {
        const Vector2 c{side / 2.0f, side / 2.0f};
        // Covers radii 42 to 58, just inside the frame's fill of radius 60.
        p.Paint([c](float x, float y) { return Ring(x, y, c, side / 2.0f - 14, 8); }, fill);
    });
}

std::shared_ptr<Texture> Hatching(const std::string& name, int width, int height, Color colour) {
    return Painted(name, width, height, [colour](Painter& p) {
        // A faint ground says where the area lies; the stripes say it is hatched.
        p.Ground(colour.WithAlpha(colour.a * 0.3f), colour.WithAlpha(colour.a * 0.3f));
        constexpr float period = 14;
        constexpr float stripe = 3.5f;
        p.Paint(
            [](float x, float y) {
                // x + y is constant along a diagonal, so its remainder repeats the stripes every
                // 14 pixels across. A stripe takes remainders from 3.5 to 10.5, half of each
                // period, and the other half shows the ground.
                const float along = std::fmod(x + y, period);
                return std::fabs(along - period / 2) - stripe;
            },
            colour);
    });
}

}  // namespace velmora::game_pictures
