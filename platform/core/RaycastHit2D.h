#pragma once
// What a 2D ray cast found: reads false when nothing was hit.

#include "platform/core/Math.h"

namespace velmora {

class Collider2D;

struct RaycastHit2D {
    // The collider hit; valid during the frame of the cast (objects are freed only at its end).
    Collider2D* collider = nullptr;
    // Where the ray entered the collider (the origin for a point test or an origin inside it).
    Vector2 point;
    // How far along the ray, 0 for a point test or an origin inside the collider.
    float distance = 0;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace velmora
