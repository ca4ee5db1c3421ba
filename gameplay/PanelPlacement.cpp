#include "gameplay/PanelPlacement.h"

#include <array>
#include <cmath>
#include <utility>

namespace velmora::panel_placement {

namespace {

// The least move along one axis that brings [low, high] within [areaLow, areaHigh].
float Into(float low, float high, float areaLow, float areaHigh) {
    if (low < areaLow || high - low > areaHigh - areaLow) return areaLow - low;
    if (high > areaHigh) return areaHigh - high;
    return 0;
}

bool InsideVertically(const Box& box, const Box& area) {
    return box.low.y >= area.low.y && box.high.y <= area.high.y;
}

}  // namespace

Vector2 Shift(const Box& panel, const Box& area, const Box& keepFree) {
    const Vector2 inside{Into(panel.low.x, panel.high.x, area.low.x, area.high.x),
                         Into(panel.low.y, panel.high.y, area.low.y, area.high.y)};
    const Box moved = panel.Moved(inside);
    // Left where it opens, the panel's own layout decides how it sits about the point; moved
    // up or down, it would land on the point's mark.
    if (inside.y == 0 || !moved.Overlaps(keepFree)) return inside;
    std::array<float, 2> ups = {keepFree.low.y - moved.high.y, keepFree.high.y - moved.low.y};
    if (std::fabs(ups[1]) < std::fabs(ups[0])) std::swap(ups[0], ups[1]);
    for (float up : ups) {
        if (InsideVertically(moved.Moved({0, up}), area)) return inside + Vector2{0, up};
    }
    return inside;
}

}  // namespace velmora::panel_placement
