#pragma once
// Where content sits inside a rectangle: a text's lines, a layout group's children.

namespace velmora {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The anchor as fractions of the free space: x 0 left .. 1 right, y 0 top .. 1 bottom.
constexpr float TextAnchorHorizontal(TextAnchor a) {
    return static_cast<int>(a) % 3 * 0.5f;
}
constexpr float TextAnchorFromTop(TextAnchor a) {
    return static_cast<int>(a) / 3 * 0.5f;
}

}  // namespace velmora
