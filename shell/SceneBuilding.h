#pragma once
// The small steps both scene builders make their UI objects with: a UI object, placed at the
// centre anchor or stretched over its parent, filled with a colour or a named picture, and its
// corners and rim shaped as its scene data's style says; and the placeholder pictures both
// draw their tools with.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"

namespace velmora::scene_building {

inline GameObject* UiObject(const std::string& name, GameObject* parent) {
    return GameObject::CreateWith<RectTransform>(name, parent);
}

inline RectTransform* Place(GameObject* object, Vector2 position, Vector2 size) {
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Over the whole of the parent; offsetMax moves the upper-right corner.
inline void Stretch(GameObject* object, Vector2 offsetMax = {0, 0}) {
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax(offsetMax);
}

inline Image* Fill(GameObject* object, Color color, const std::string& spriteName = "") {
    Image* image = object->AddComponent<Image>();
    image->color = color;
    if (!spriteName.empty()) {
        image->sprite = std::make_shared<Sprite>(spriteName, RectTransform::Of(object)->size());
    }
    return image;
}

// A white label centred in its box, placed at the centre anchor, that lets taps through to
// what lies under it.
inline Text* PlainLabel(const std::string& name, GameObject* parent, Vector2 position,
                        Vector2 size, int fontSize) {
    GameObject* object = UiObject(name, parent);
    Place(object, position, size);
    Text* label = object->AddComponent<Text>();
    label->fontSize = fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::White();
    label->raycastTarget = false;
    return label;
}

// Rounds the image's corners and gives it its rim; look is any scene-data style with
// cornerRadius, rimWidth and rimColor.
template <class Look>
Image* Shaped(Image* image, const Look& look) {
    image->cornerRadius = look.cornerRadius;
    image->rimWidth = look.rimWidth;
    image->rimColor = look.rimColor;
    return image;
}

// Placeholder pictures, painted in code until drawn ones exist: a clean glyph on a transparent
// ground, smoothed at its edges, so each tool reads at a glance (in the game's tool panel and
// wherever the menu shows a tool).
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
        const float t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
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
            corners[static_cast<std::size_t>(i)] = {c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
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
inline std::shared_ptr<Texture> FeatherIcon() {
    IconPainter icon;
    icon.Paint([](float x, float y) { return IconPainter::Oval(x, y, {70, 58}, {50, 19}, -45); }, glyphWhite);
    icon.Erase([](float x, float y) { return IconPainter::Capsule(x, y, {96, 58}, {82, 55}, 1.8f); });
    icon.Erase([](float x, float y) { return IconPainter::Capsule(x, y, {47, 57}, {52, 70}, 1.8f); });
    icon.Paint([](float x, float y) { return IconPainter::Capsule(x, y, {20, 108}, {106, 22}, 2.6f); },
               glyphSteel);
    return icon.Finish("tool_0");
}

// Tool 1, the hand: a palm, four fingers and the thumb.
inline std::shared_ptr<Texture> HandIcon() {
    IconPainter icon;
    icon.Paint([](float x, float y) { return IconPainter::Box(x, y, {66, 84}, {28, 26}, 12); }, glyphWhite);
    const float tips[4] = {34, 24, 26, 36};
    for (int i = 0; i < 4; ++i) {
        const float fx = 45 + 14.5f * static_cast<float>(i);
        const float tip = tips[i];
        icon.Paint([fx, tip](float x, float y) { return IconPainter::Capsule(x, y, {fx, 70}, {fx, tip}, 6.2f); },
                   glyphWhite);
    }
    icon.Paint([](float x, float y) { return IconPainter::Capsule(x, y, {44, 92}, {22, 66}, 7); }, glyphWhite);
    // The lines between the fingers.
    for (int i = 0; i < 3; ++i) {
        const float gx = 52.25f + 14.5f * static_cast<float>(i);
        icon.Erase([gx](float x, float y) { return IconPainter::Capsule(x, y, {gx, 40}, {gx, 66}, 0.9f); });
    }
    return icon.Finish("tool_1");
}

// Tool 2, the brush: a handle, a steel band and a soft tip, slanted down to the left.
inline std::shared_ptr<Texture> BrushIcon() {
    IconPainter icon;
    icon.Paint([](float x, float y) { return IconPainter::Capsule(x, y, {104, 24}, {70, 58}, 8); }, glyphAccent);
    icon.Paint([](float x, float y) { return IconPainter::Box(x, y, {62, 66}, {13, 11}, 3, -45); }, glyphSteel);
    icon.Paint([](float x, float y) { return IconPainter::Oval(x, y, {40, 88}, {28, 14}, -45); }, glyphWhite);
    icon.Erase([](float x, float y) { return IconPainter::Capsule(x, y, {44, 84}, {24, 104}, 1.2f); });
    return icon.Finish("tool_2");
}

// Tool 3, the extra tool the reward unlocks: a star.
inline std::shared_ptr<Texture> ExtraIcon() {
    IconPainter icon;
    icon.Paint([](float x, float y) { return IconPainter::Star(x, y, {64, 68}, 50, 21) - 0.5f; }, glyphYellow);
    return icon.Finish("tool_3");
}

// The padlock over the extra tool until the reward.
inline std::shared_ptr<Texture> PadlockIcon() {
    IconPainter icon;
    icon.Paint(
        [](float x, float y) {
            const float ring = std::fabs(IconPainter::Disc(x, y, {64, 58}, 20)) - 6;
            return y > 62 ? std::max(ring, IconPainter::Box(x, y, {64, 70}, {40, 8}, 0)) : ring;
        },
        glyphWhite);
    icon.Paint([](float x, float y) { return IconPainter::Box(x, y, {64, 86}, {32, 24}, 7); }, glyphWhite);
    icon.Erase([](float x, float y) { return IconPainter::Disc(x, y, {64, 82}, 6); });
    icon.Erase([](float x, float y) { return IconPainter::Capsule(x, y, {64, 84}, {64, 96}, 2.6f); });
    return icon.Finish("tool_lock");
}

// A flat picture of one colour (the looks of an unselected and a selected tool button).
inline std::shared_ptr<Texture> Flat(const std::string& name, Color color) {
    constexpr int side = 4;
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < side * side; ++i) {
        for (float channel : {color.r, color.g, color.b, color.a}) {
            rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255)));
        }
    }
    auto texture = std::make_shared<Texture>(name, side, side);
    texture->SetPixels(side, side, std::move(rgba));
    return texture;
}

inline std::shared_ptr<Sprite> WholePicture(const std::shared_ptr<Texture>& texture) {
    return std::make_shared<Sprite>(texture->name(), texture,
                                    Rect{0, 0, static_cast<float>(texture->width()),
                                         static_cast<float>(texture->height())});
}

// The picture of tool id (0 to 3); the extra tool's for any other id.
inline std::shared_ptr<Texture> ToolIcon(int id) {
    switch (id) {
        case 0: return FeatherIcon();
        case 1: return HandIcon();
        case 2: return BrushIcon();
        default: return ExtraIcon();
    }
}

}  // namespace velmora::scene_building
