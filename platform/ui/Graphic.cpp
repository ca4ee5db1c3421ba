/*
 * Finds a graphic's rectangle and answers pointer tests against it; a graphic that is disabled,
 * inactive, no raycast target or without a RectTransform is never hit.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace velmora {

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* camera) const {
    RectTransform* rect = rectTransform();
    if (!raycastTarget || rect == nullptr || !IsActiveAndEnabled()) return false;
    return RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera);
}

}  // namespace velmora
