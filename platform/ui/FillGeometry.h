#pragma once
// The triangles that show an image in its rectangle: the whole of it, or the part a fill
// amount leaves (a bar filled from one side, a ring emptied around its centre). Worked out in
// the rectangle's own space so that it serves any renderer and can be tested without one.

#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Image.h"

namespace velmora {

struct FillVertex {
    Vector2 position;  // in the rectangle's space
    Vector2 uv;        // texture fractions, v up
};

struct FillShape {
    ImageType type = ImageType::Simple;
    FillMethod method = FillMethod::Horizontal;
    int origin = 0;
    bool clockwise = true;
    float amount = 1.0f;
    // Rounded corners of the whole rectangle; a partial fill shows the part of the rounded
    // shape it covers.
    float cornerRadius = 0;
};

// A triangle list (three vertices per triangle) covering the shown part of rect, whose texture
// coordinates run over uv. Empty when nothing is shown (a fill amount of 0, an empty rect).
std::vector<FillVertex> FillTriangles(Rect rect, Rect uv, const FillShape& shape);

// The rim of a rectangle with rounded corners: a band of width inside its edge, as a triangle
// list. Empty without a width or with an empty rect.
std::vector<FillVertex> RimTriangles(Rect rect, Rect uv, float cornerRadius, float width);

// The fill shape an image asks for.
FillShape FillShapeOf(const Image& image);

}  // namespace velmora
