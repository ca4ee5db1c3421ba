/*
 * Maps screen points into a rectangle's world plane and from there into its local space, where the
 * containment test is made. Each conversion builds on the previous one, so the null-camera case is
 * settled in the world step. A false result means that no point was produced.
 */
#include "platform/ui/RectTransformUtility.h"

#include "platform/ui/Camera.h"
#include "platform/ui/RectTransform.h"

namespace velmora {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              const Camera* camera,
                                                              Vector3& worldPoint) {
    float planeZ = rect.position().z;
    if (camera == nullptr) {
        worldPoint = {screenPoint.x, screenPoint.y, planeZ};
        return true;
    }
    Vector3 onPlane = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    // The camera supplies only x and y; z comes from the rectangle, so the inverse transform
    // starts on its plane.
    worldPoint = {onPlane.x, onPlane.y, planeZ};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              const Camera* camera,
                                                              Vector2& localPoint) {
    // A rectangle squashed to nothing on an axis has no inverse: no point maps into it.
    Vector3 scale = rect.lossyScale();
    if (scale.x == 0 || scale.y == 0) return false;
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = rect.InverseTransformPoint(world).XY();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    // Testing in local space lets the rectangle's own rotation and scale count, unlike a test
    // against a screen-aligned box. A failed conversion counts as outside.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (camera == nullptr) return worldPoint.XY();
    return camera->WorldToScreenPoint(worldPoint).XY();
}

}  // namespace velmora
