#pragma once
// Ray casts and point tests against the 2D colliders of the current engine's tree.
//
// Which collider wins: the nearest along the ray. Among colliders at the same distance (always
// so for a point test) one on the "UI" layer comes first, because the interface is drawn over
// the scene and a tap on it must not reach the zones behind it; then the first in tree order.
// Only enabled colliders of objects active in the hierarchy whose layer is in the mask count.
//
// The game's input router casts from the orthographic main camera straight into the screen;
// reduced to x and y that ray has no direction, which makes the cast a point test at the
// pointer's world position. Main thread only.

#include <limits>

#include "platform/core/Math.h"
#include "platform/core/RaycastHit2D.h"

namespace velmora {

class Physics2D {
public:
    static constexpr unsigned AllLayers = ~0u;

    // Casts from origin along direction (any length; a zero direction makes a point test at
    // origin) over at most distance units, against colliders on the layers of layerMask.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                unsigned layerMask = AllLayers);

    // The collider a point test at point finds, or null.
    static Collider2D* OverlapPoint(Vector2 point, unsigned layerMask = AllLayers);
};

}  // namespace velmora
