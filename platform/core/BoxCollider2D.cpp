#include "platform/core/BoxCollider2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Transform.h"

namespace velmora {
namespace {

// The box is tested in the object's local space, where it is axis aligned whatever the
// rotations and scales above it; the affine map keeps the ray's parameter, so a distance found
// there is a distance along the world ray.
bool Degenerate(const Transform& t) {
    Vector3 s = t.lossyScale();
    return s.x == 0 || s.y == 0;
}

}  // namespace

Vector2 BoxCollider2D::WorldHalfExtents() const {
    Vector3 s = transform().lossyScale();
    return {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2};
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    if (Degenerate(transform())) return false;
    Vector2 p = transform().InverseTransformPoint(Vector3(worldPoint)).XY() - offset;
    return std::fabs(p.x) <= std::fabs(size.x) / 2 && std::fabs(p.y) <= std::fabs(size.y) / 2;
}

std::optional<float> BoxCollider2D::IntersectRay(Vector2 origin, Vector2 direction,
                                                 float maxDistance) const {
    if (Degenerate(transform())) return std::nullopt;
    const Transform& t = transform();
    Vector2 o = t.InverseTransformPoint(Vector3(origin)).XY() - offset;
    Vector2 d = t.InverseTransformPoint(Vector3(origin + direction)).XY() - offset - o;
    Vector2 half{std::fabs(size.x) / 2, std::fabs(size.y) / 2};

    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    const float os[2] = {o.x, o.y}, ds[2] = {d.x, d.y}, hs[2] = {half.x, half.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (ds[axis] == 0) {
            if (std::fabs(os[axis]) > hs[axis]) return std::nullopt;
            continue;
        }
        float a = (-hs[axis] - os[axis]) / ds[axis];
        float b = (hs[axis] - os[axis]) / ds[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    if (enter > leave || leave < 0) return std::nullopt;
    float distance = std::max(enter, 0.0f);
    if (distance > maxDistance) return std::nullopt;
    return distance;
}

}  // namespace velmora
