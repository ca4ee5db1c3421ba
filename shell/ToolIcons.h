#pragma once
// The placeholder pictures of the tools, painted in code until drawn ones exist: a clean glyph
// on a transparent ground, smoothed at its edges, so each tool reads at a glance (in the game's
// tool panel and wherever the menu shows a tool), and the painter both scene builders draw
// their small pictures with.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Texture.h"

namespace velmora::scene_building {

// Paints a square picture shape by shape, each shape given by its signed distance.
class IconPainter {
public:
    static constexpr int side = 128;

    IconPainter() : rgba(static_cast<std::size_t>(side * side * 4), 0) {}

    // distance(x, y): signed distance in pixels from the shape's edge, below 0 inside.
    template <class Distance>
    void Paint(Distance distance, Color color) {
        ForEachPixel(distance, [&](std::uint8_t* px, float cover) {
            const float a = cover * color.a;
            const float under = px[3] / 255.0f;
            const float out = a + under * (1 - a);
            if (out <= 0) return;
            const float c[3] = {color.r, color.g, color.b};
            for (int i = 0; i < 3; ++i) {
                const float mixed = (c[i] * a + px[i] / 255.0f * under * (1 - a)) / out;
                px[i] = ToByte(mixed);
            }
            px[3] = ToByte(out);
        });
    }
    // Cuts the shape out of what is painted.
    template <class Distance>
    void Erase(Distance distance) {
        ForEachPixel(distance, [](std::uint8_t* px, float cover) {
            px[3] = ToByte(px[3] / 255.0f * (1 - cover));
        });
    }

    std::shared_ptr<Texture> Finish(const std::string& name) {
        auto texture = std::make_shared<Texture>(name, side, side);
        texture->SetPixels(side, side, std::move(rgba));
        return texture;
    }

    // Shapes, in pixels from the picture's top-left corner.
    static float Disc(float x, float y, Vector2 c, float r) { return Length(x - c.x, y - c.y) - r; }
    static float Capsule(float x, float y, Vector2 a, Vector2 b, float r) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float t =
            std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
        return Length(x - a.x - dx * t, y - a.y - dy * t) - r;
    }
    // A rounded box of half size h about c, turned by degrees.
    static float Box(float x, float y, Vector2 c, Vector2 h, float r, float degrees = 0) {
        const Vector2 q = Turn(x - c.x, y - c.y, degrees);
        const float ox = std::fabs(q.x) - h.x + r, oy = std::fabs(q.y) - h.y + r;
        return Length(std::max(ox, 0.f), std::max(oy, 0.f)) + std::min(std::max(ox, oy), 0.f) - r;
    }
    // An ellipse of half axes h about c, turned by degrees (near the edge, which is all the
    // smoothing needs).
    static float Oval(float x, float y, Vector2 c, Vector2 h, float degrees = 0) {
        const Vector2 q = Turn(x - c.x, y - c.y, degrees);
        return (Length(q.x / h.x, q.y / h.y) - 1) * std::min(h.x, h.y);
    }
    // A five-pointed star about c, points at radius outer, notches at radius inner.
    static float Star(float x, float y, Vector2 c, float outer, float inner) {
        std::array<Vector2, 10> corners;
        for (int i = 0; i < 10; ++i) {
            const float angle = 3.14159265f * (static_cast<float>(i) / 5.0f - 0.5f);
            const float r = i % 2 == 0 ? outer : inner;
            corners[static_cast<std::size_t>(i)] = {c.x + r * std::cos(angle),
                                                    c.y + r * std::sin(angle)};
        }
        float nearest = 1e9f;
        bool inside = false;
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Vector2 a = corners[j], b = corners[i];
            nearest = std::min(nearest, Capsule(x, y, a, b, 0));
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        return inside ? -nearest : nearest;
    }

private:
    template <class Distance, class Apply>
    void ForEachPixel(Distance distance, Apply apply) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const float cover = std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.f, 1.f);
                if (cover > 0) apply(&rgba[static_cast<std::size_t>((y * side + x) * 4)], cover);
            }
        }
    }
    static float Length(float x, float y) { return std::sqrt(x * x + y * y); }
    static Vector2 Turn(float x, float y, float degrees) {
        const float r = -degrees * 3.14159265f / 180;
        return {x * std::cos(r) - y * std::sin(r), x * std::sin(r) + y * std::cos(r)};
    }
    static std::uint8_t ToByte(float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    }

    std::vector<std::uint8_t> rgba;
};

// The glyph colours: the white of the texts, the accent, the multiplier's yellow and a steel
// grey for metal parts.
inline constexpr Color glyphWhite{1, 1, 1, 1};
inline constexpr Color glyphAccent{0x1D / 255.0f, 0x93 / 255.0f, 0xBA / 255.0f, 1};
inline constexpr Color glyphYellow{1, 0xEB / 255.0f, 0x04 / 255.0f, 1};
inline constexpr Color glyphSteel{0xB8 / 255.0f, 0xC2 / 255.0f, 0xD6 / 255.0f, 1};

// Tool 0, the feather: a vane along a quill, slanted up to the right, with a notch on each
// side.
std::shared_ptr<Texture> FeatherIcon();

// Tool 1, the hand: a palm, four fingers and the thumb.
std::shared_ptr<Texture> HandIcon();

// Tool 2, the brush: a handle, a steel band and a soft tip, slanted down to the left.
std::shared_ptr<Texture> BrushIcon();

// Tool 3, the extra tool the reward unlocks: a star.
std::shared_ptr<Texture> ExtraIcon();

// The padlock over the extra tool until the reward.
std::shared_ptr<Texture> PadlockIcon();

// A flat picture of one colour (the looks of an unselected and a selected tool button).
std::shared_ptr<Texture> Flat(const std::string& name, Color color);

// The picture of tool id (0 to 3); the extra tool's for any other id.
std::shared_ptr<Texture> ToolIcon(int id);

}  // namespace velmora::scene_building
