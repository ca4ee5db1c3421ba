#pragma once
// What a frame shows, as a renderer-neutral list: every visible graphic of every root canvas
// in drawing order, its triangles already in screen pixels. Canvases are drawn by increasing
// sortingOrder (equal orders in tree order); inside a canvas, parents before children and
// earlier siblings before later ones, so later elements cover earlier ones. Inactive objects
// and disabled graphics are skipped with everything they would draw.
//
// A RectMask2D clips its object's graphics and everything under it: their commands carry the
// clip (the intersection of every mask above them), and triangles wholly outside it, or under
// a mask of no area, are left out of the list.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace velmora {

class Graphic;
class Material;
class Text;
class Texture;
class VideoOutput;

struct DrawVertex {
    Vector2 screen;  // pixels from the screen's lower-left corner
    Vector2 uv;      // texture fractions, v up
};

struct DrawCommand {
    enum class Kind { Triangles, Label };
    Kind kind = Kind::Triangles;
    // Triangles: three vertices each. Label: the label's four corners (lower-left, upper-left,
    // upper-right, lower-right).
    std::vector<DrawVertex> vertices;
    Color color = Color::White();
    // The picture: a texture with pixels, or only a sprite name the backend resolves; neither
    // means a plain rectangle of color.
    std::shared_ptr<Texture> texture;
    std::string pictureName;
    // A video's current picture; wins over texture while it has pixels.
    std::shared_ptr<VideoOutput> video;
    std::shared_ptr<Material> material;
    // Triangles only: the element's rim (its width in the rectangle's units), drawn over its
    // fill in rimColor without a picture; no vertices when the element has none. A fill
    // emptied to nothing leaves the rim alone.
    std::vector<DrawVertex> rimVertices;
    Color rimColor = Color::Clear();
    float rimWidth = 0;
    const Text* label = nullptr;  // Label only
    // The element that drew the command, for checks that name it.
    const Graphic* graphic = nullptr;
    float pixelsPerUnit = 1;  // Label only: screen pixels per pixel of the label's rect
    // From an overlay canvas: drawn after the screen effects, over the camera's picture.
    bool overlay = false;
    // Under a RectMask2D: nothing of the command shows outside clipRect (screen pixels from
    // the lower-left corner, like the vertices).
    bool clipped = false;
    Rect clipRect;
};

// The part two screen boxes share; zero width and height when they do not overlap.
Rect IntersectRects(const Rect& a, const Rect& b);

// The draw list of the current scene; empty when there is no camera to draw through.
std::vector<DrawCommand> BuildDrawList();

}  // namespace velmora
