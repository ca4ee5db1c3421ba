/*
 * Places a shape by its object's transform: the centre goes through the whole transform, the angle
 * is the sum of local rotations up the parents.
 */
#include "platform/core/Collider2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace velmora {

Vector2 Collider2D::WorldCenter() const {
    return transform().TransformPoint(Vector3(offset)).XY();
}

float Collider2D::WorldRotation() const {
    float degrees = 0;
    for (const Transform* t = &transform(); t != nullptr; t = t->parent())
        degrees += t->localRotation;
    return degrees;
}

}  // namespace velmora
