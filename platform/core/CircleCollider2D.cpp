/*
 * Tests points and rays against the circle in world space, taking centre and radius afresh from
 * the transform on each call. A circle of world radius 0 is hit by nothing, not even a point at
 * its centre.
 */
#include "platform/core/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace velmora {

float CircleCollider2D::WorldRadius() const {
    Vector3 s = transform().lossyScale();
    return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vector2 worldPoint) const {
    float r = WorldRadius();
    if (r == 0) return false;
    return (worldPoint - WorldCenter()).SqrMagnitude() <= r * r;
}

std::optional<float> CircleCollider2D::IntersectRay(Vector2 origin, Vector2 direction,
                                                    float maxDistance) const {
    float r = WorldRadius();
    if (r == 0) return std::nullopt;
    Vector2 toOrigin = origin - WorldCenter();
    float c = toOrigin.SqrMagnitude() - r * r;
    if (c <= 0) return 0.0f;  // the origin is inside
    // |toOrigin + t * direction| = r with |direction| = 1: t^2 + 2 b t + c = 0.
    float b = toOrigin.x * direction.x + toOrigin.y * direction.y;
    if (b >= 0) return std::nullopt;  // moving away
    // A negative value means the ray's line passes the circle by. With the centre 5 ahead and r =
    // 1, b = -5 and c = 24, so the discriminant is 1 and the near edge lies at 5 - 1 = 4.
    float discriminant = b * b - c;
    if (discriminant < 0) return std::nullopt;
    float distance = -b - std::sqrt(discriminant);
    if (distance > maxDistance) return std::nullopt;
    return std::max(distance, 0.0f);
}

}  // namespace velmora
