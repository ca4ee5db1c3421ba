/*
 * Resizes an image's rectangle to its sprite's size, one axis at a time; without a sprite or
 * RectTransform nothing changes.
 */
#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

namespace velmora {

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (sprite == nullptr || rect == nullptr) return;
    rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, sprite->size().x);
    rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, sprite->size().y);
}

}  // namespace velmora
