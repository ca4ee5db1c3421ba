#include "shell/menu/WindowBackdrop.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace velmora {

bool WindowBackdrop::AnyWindowOut() const {
    return std::any_of(windows.begin(), windows.end(), [](const Ref<GameObject>& window) {
        const GameObject* object = window.get();
        return object != nullptr && object->activeInHierarchy() &&
               object->transform().localScale.x > 0;
    });
}

void WindowBackdrop::OnFrame() {
    Image* image = backing.get();
    if (image == nullptr) return;
    const bool out = AnyWindowOut();
    const float target = out ? fullAlpha : 0.0f;
    const float step = fadeSeconds > 0 ? fullAlpha / fadeSeconds * Time::DeltaTime() : fullAlpha;
    alpha = alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step);
    image->color = image->color.WithAlpha(alpha);
    image->SetEnabled(alpha > 0);
    // Taps are stopped only while a window is out: the menu takes them again as soon as the
    // window is back at its button, while the backing still fades.
    image->raycastTarget = out;
}

}  // namespace velmora
