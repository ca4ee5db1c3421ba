/*
 * Converts points between an object's local space and world space by recursing through its
 * parents. Going up applies scale, rotation and then position at each level; going down starts at
 * the root and undoes them in reverse.
 */
#include "platform/core/Transform.h"

#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"

namespace velmora {
namespace {

Vector3 Rotate(Vector3 p, float degrees) {
    if (degrees == 0) return p;
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = object->parent();
    return p != nullptr ? &p->transform() : nullptr;
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p != nullptr ? p->lossyScale().Scaled(localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // With scale 2, rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2),
    // then (5, 2).
    return ParentToWorld(Rotate(local.Scaled(localScale), localRotation) + localPosition);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = Rotate(WorldToParent(world) - localPosition, -localRotation);
    // An axis scaled to 0 has no inverse, so it yields 0 instead of an infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(p.x, localScale.x), safeDiv(p.y, localScale.y), safeDiv(p.z, localScale.z)};
}

Vector3 Transform::ParentToWorld(Vector3 p) const {
    Transform* t = parent();
    return t != nullptr ? t->TransformPoint(p) : p;
}

Vector3 Transform::WorldToParent(Vector3 p) const {
    Transform* t = parent();
    return t != nullptr ? t->InverseTransformPoint(p) : p;
}

}  // namespace velmora
