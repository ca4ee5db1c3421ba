#pragma once
// A rectangle: size in the object's local units, centred on offset, turned with the object.

#include "platform/core/Collider2D.h"

namespace velmora {

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vector2 size, Vector2 offset = {}) : Collider2D(offset), size(size) {}

    Vector2 size{1, 1};

    bool OverlapPoint(Vector2 worldPoint) const override;
    std::optional<float> IntersectRay(Vector2 origin, Vector2 direction,
                                      float maxDistance) const override;

    // Half the world-space width and height (size times the absolute lossy scale).
    Vector2 WorldHalfExtents() const;
};

}  // namespace velmora
