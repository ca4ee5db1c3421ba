#pragma once
// Lets an object drift slowly along a closed path: every frame it covers 0.5 % of the
// remaining distance to the current point (and of the remaining turn to its orientation), and
// takes the next point, wrapping to the first, once it is within reach (squared distance
// below 6). orients are Euler angles in degrees; only the turn about z matters on screen.
// orients needs at least as many entries as points.

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace velmora {

class Move : public Component {
public:
    std::vector<Vector3> points;
    std::vector<Vector3> orients;

    Vector3 currentPosition;
    Vector3 targetPosition;
    Vector3 targetOrientation;
    std::size_t pathIndex = 0;

    // True when the squared distance between a and b is below 6.
    static bool V3Equal(Vector3 a, Vector3 b);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool valid = false;
};

}  // namespace velmora
