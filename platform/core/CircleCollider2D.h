#pragma once
// A circle centred on offset. A circle stays round under uneven scale: its world radius is the
// radius times the larger of the absolute lossy x and y scales.

#include "platform/core/Collider2D.h"

namespace velmora {

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius, Vector2 offset = {})
        : Collider2D(offset), radius(radius) {}

    float radius = 0.5f;

    bool OverlapPoint(Vector2 worldPoint) const override;
    std::optional<float> IntersectRay(Vector2 origin, Vector2 direction,
                                      float maxDistance) const override;

    float WorldRadius() const;
};

}  // namespace velmora
