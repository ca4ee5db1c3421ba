/*
 * Eases an object round a closed list of points; OnFirstFrame checks the lists and sets valid,
 * without which OnFrame does nothing.
 */
#include "shell/Move.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace velmora {
namespace {

// Applied per frame, not per second, so the speed follows the frame rate.
constexpr float stepFactor = 0.005f;

// The interpolation of an angle towards another by the shorter way round, in degrees.
float LerpAngle(float from, float to, float t) {
    // From 350 to 10 the raw delta is -340, which becomes +20, the short turn through 360.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * t;
}

}  // namespace

bool Move::V3Equal(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < 6.0f;
}

void Move::OnFirstFrame() {
    if (points.empty() || orients.size() < points.size()) {
        Log::Error("Move needs points and at least as many orients");
        return;
    }
    valid = true;
    pathIndex = 0;
    targetPosition = points[0];
    targetOrientation = orients[0];
}

void Move::OnFrame() {
    if (!valid) return;
    Transform& moved = transform();
    currentPosition = moved.position();
    // Each step covers only a fraction of the way, so arrival is a radius of about 2.45, not
    // equality.
    if (V3Equal(currentPosition, targetPosition)) {
        pathIndex = (pathIndex + 1) % points.size();
        targetPosition = points[pathIndex];
        targetOrientation = orients[pathIndex];
    }
    moved.SetPosition(Lerp(currentPosition, targetPosition, stepFactor));
    moved.localRotation = LerpAngle(moved.localRotation, targetOrientation.z, stepFactor);
}

}  // namespace velmora
