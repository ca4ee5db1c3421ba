/*
 * Projects the four world corners of the object's RectTransform through the camera and grows a
 * minimum and a maximum over them to get the clip box.
 */
#include "platform/ui/RectMask2D.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RectTransform.h"

namespace velmora {

Rect RectMask2D::ScreenRect(const Camera& camera) const {
    const RectTransform* rect = RectTransform::Of(gameObject());
    if (rect == nullptr) return {};
    const auto corners = rect->GetWorldCorners();
    // Starting from a real corner rather than zero keeps the screen origin from stretching the
    // box.
    Vector2 low = camera.WorldToScreenPoint(corners[0]).XY();
    Vector2 high = low;
    for (const Vector3& corner : corners) {
        const Vector2 p = camera.WorldToScreenPoint(corner).XY();
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace velmora
