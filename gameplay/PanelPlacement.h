#pragma once
// Where a panel opened at a point of the screen goes: inside the area it may cover, and, once
// moved up or down, clear of a square around the point (the mark the player tapped). Plain
// geometry on world rectangles, so that the rule is the same whatever panel uses it.

#include "platform/core/Math.h"

namespace velmora::panel_placement {

// An axis-aligned rectangle by its lower-left and upper-right corners.
struct Box {
    Vector2 low;
    Vector2 high;

    bool Overlaps(const Box& other) const {
        return low.x < other.high.x && other.low.x < high.x && low.y < other.high.y &&
               other.low.y < high.y;
    }
    Box Moved(Vector2 by) const { return {low + by, high + by}; }
};

// The move that brings panel inside area (a panel larger than the area keeps to its lower or
// left side). A panel that had to move up or down and then lies over keepFree goes wholly
// below or wholly above it instead, whichever is the shorter move the area has room for.
Vector2 Shift(const Box& panel, const Box& area, const Box& keepFree);

}  // namespace velmora::panel_placement
