#pragma once
// Conversions between screen points and rectangles. camera is the camera that draws the
// rectangle's canvas; null means a screen-space canvas whose world units are screen pixels.
// A screen point becomes a world point in the plane of the rectangle (the camera looks along
// z, so the plane is the rectangle's world z).

#include "platform/core/Math.h"

namespace velmora {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    // The point in the rectangle's local space (origin at its pivot, as rect() is).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

}  // namespace velmora
