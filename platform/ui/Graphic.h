#pragma once
// The base of everything a renderer draws in a UI tree: a colour (its alpha fades the whole
// element), whether taps stop on it, and an optional material. A renderer walks the tree in
// tree order (later siblings over earlier ones) and draws each active, enabled graphic in its
// RectTransform's rectangle.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Material.h"

namespace velmora {

class Camera;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether a pointer test over this element hits it (a tap on it does not reach what lies
    // under it).
    bool raycastTarget = true;
    // Null: the renderer's default drawing.
    std::shared_ptr<Material> material;
    // The shape's look, in the rectangle's own units (reference pixels on a scaled canvas):
    // corners rounded to cornerRadius (clamped to half the shorter side) and a rim of rimWidth
    // drawn just inside the edge in rimColor. The defaults draw the plain, sharp rectangle.
    float cornerRadius = 0;
    float rimWidth = 0;
    Color rimColor = Color::Clear();

    // The object's RectTransform; null when the object was made with a plain transform.
    RectTransform* rectTransform() const;
    // Whether a screen point falls inside this element, for taps (see RectTransformUtility).
    bool Raycast(Vector2 screenPoint, const Camera* camera) const;
};

}  // namespace velmora
