#pragma once
// The base of the 2D colliders: a shape in the plane of the screen, placed by its object's
// transform, that Physics2D tests rays and points against. A collider counts while it is enabled
// and its object is active in the hierarchy; the object's layer decides which masks see it.
//
// Shapes follow the object's world position, rotation and lossy scale every time they are
// tested; there is no separate physics world to keep in step.

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace velmora {

class Collider2D : public Component {
public:
    // The shape's centre in the object's local space.
    Vector2 offset;

    // Whether the world point lies inside the shape or on its edge.
    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
    // The distance along the ray to where it enters the shape, 0 when the origin is inside;
    // none when the ray misses within maxDistance. direction has length 1.
    virtual std::optional<float> IntersectRay(Vector2 origin, Vector2 direction,
                                              float maxDistance) const = 0;

    // The shape's centre in world space.
    Vector2 WorldCenter() const;

protected:
    Collider2D() = default;
    explicit Collider2D(Vector2 offset) : offset(offset) {}

    // The object's rotation in world space, degrees counter-clockwise.
    float WorldRotation() const;
};

}  // namespace velmora
