/*
 * Paints the tool glyphs and the padlock as textures. Each picture is built by layering
 * signed-distance shapes on one IconPainter, which then gives its pixels to a texture in Finish.
 * The order of calls matters: a later Paint covers what is there, and an Erase cuts only what was
 * painted before it. Flat fills its pixels directly, and ToolIcon picks the painter function for
 * an id.
 */
#include "shell/ToolIcons.h"

namespace velmora::scene_building {

std::shared_ptr<Texture> FeatherIcon() {
    IconPainter icon;
    icon.Paint(
        [](float x, float y) {
            return IconPainter::Oval(x, y, {70, 58}, {50, 19}, -45);
        },
        glyphWhite);
    icon.Erase([](float x, float y) {
        return IconPainter::Capsule(x, y, {96, 58}, {82, 55}, 1.8f);
    });
    icon.Erase([](float x, float y) {
        return IconPainter::Capsule(x, y, {47, 57}, {52, 70}, 1.8f);
    });
    // Painted after the notches: the second one ends about 4.2 pixels from the quill's axis, less
    // than the two radii together (1.8 + 2.6), so cutting it later would nick the quill.
    icon.Paint(
        [](float x, float y) {
            return IconPainter::Capsule(x, y, {20, 108}, {106, 22}, 2.6f);
        },
        glyphSteel);
    return icon.Finish("tool_0");
}

std::shared_ptr<Texture> HandIcon() {
    IconPainter icon;
    icon.Paint(
        [](float x, float y) {
            return IconPainter::Box(x, y, {66, 84}, {28, 26}, 12);
        },
        glyphWhite);
    // Heights of the fingertip centres; y grows downward, so 24 is the longest finger, and its
    // round end reaches up to 17.8.
    const float tips[4] = {34, 24, 26, 36};
    for (int i = 0; i < 4; ++i) {
        const float fx = 45 + 14.5f * static_cast<float>(i);
        const float tip = tips[i];
        icon.Paint(
            [fx, tip](float x, float y) {
                return IconPainter::Capsule(x, y, {fx, 70}, {fx, tip}, 6.2f);
            },
            glyphWhite);
    }
    icon.Paint(
        [](float x, float y) {
            return IconPainter::Capsule(x, y, {44, 92}, {22, 66}, 7);
        },
        glyphWhite);
    // The lines between the fingers.
    for (int i = 0; i < 3; ++i) {
        // Midway between neighbouring fingers: 45 + 14.5 / 2 = 52.25. The fingers already stand
        // 2.1 pixels apart, so the cut shows mainly below y 58, where it carries the gap into the
        // palm.
        const float gx = 52.25f + 14.5f * static_cast<float>(i);
        icon.Erase([gx](float x, float y) {
            return IconPainter::Capsule(x, y, {gx, 40}, {gx, 66}, 0.9f);
        });
    }
    return icon.Finish("tool_1");
}

std::shared_ptr<Texture> BrushIcon() {
    IconPainter icon;
    icon.Paint(
        [](float x, float y) {
            return IconPainter::Capsule(x, y, {104, 24}, {70, 58}, 8);
        },
        glyphAccent);
    // Covers the handle's round end; the tip, painted next, overlaps the band in turn, so no gap
    // opens along the slant.
    icon.Paint(
        [](float x, float y) {
            return IconPainter::Box(x, y, {62, 66}, {13, 11}, 3, -45);
        },
        glyphSteel);
    icon.Paint(
        [](float x, float y) {
            return IconPainter::Oval(x, y, {40, 88}, {28, 14}, -45);
        },
        glyphWhite);
    icon.Erase([](float x, float y) {
        return IconPainter::Capsule(x, y, {44, 84}, {24, 104}, 1.2f);
    });
    return icon.Finish("tool_2");
}

std::shared_ptr<Texture> ExtraIcon() {
    IconPainter icon;
    icon.Paint(
        [](float x, float y) {
            // Taking off 0.5 moves the edge half a pixel outward.
            return IconPainter::Star(x, y, {64, 68}, 50, 21) - 0.5f;
        },
        glyphYellow);
    return icon.Finish("tool_3");
}

std::shared_ptr<Texture> PadlockIcon() {
    IconPainter icon;
    icon.Paint(
        [](float x, float y) {
            const float ring = std::fabs(IconPainter::Disc(x, y, {64, 58}, 20)) - 6;
            // The larger distance keeps only the overlap, so the ring (radii 14 to 26) stops at y
            // 78, behind the body.
            return y > 62 ? std::max(ring, IconPainter::Box(x, y, {64, 70}, {40, 8}, 0)) : ring;
        },
        glyphWhite);
    icon.Paint(
        [](float x, float y) {
            return IconPainter::Box(x, y, {64, 86}, {32, 24}, 7);
        },
        glyphWhite);
    icon.Erase([](float x, float y) { return IconPainter::Disc(x, y, {64, 82}, 6); });
    icon.Erase([](float x, float y) {
        return IconPainter::Capsule(x, y, {64, 84}, {64, 96}, 2.6f);
    });
    return icon.Finish("tool_lock");
}

std::shared_ptr<Texture> Flat(const std::string& name, Color color) {
    constexpr int side = 4;
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < side * side; ++i) {
        for (float channel : {color.r, color.g, color.b, color.a}) {
            // Clamped before the cast, since 1.2 would give 306 and wrap to 50 in a byte.
            rgba.push_back(
                static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255)));
        }
    }
    auto texture = std::make_shared<Texture>(name, side, side);
    texture->SetPixels(side, side, std::move(rgba));
    return texture;
}

// Nothing is cached: each call paints a new texture.
std::shared_ptr<Texture> ToolIcon(int id) {
    switch (id) {
        case 0:
            return FeatherIcon();
        case 1:
            return HandIcon();
        case 2:
            return BrushIcon();
        default:
            return ExtraIcon();
    }
}

}  // namespace velmora::scene_building
