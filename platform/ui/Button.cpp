/*
 * Click() asks IsInteractable() first, so a refused tap never reaches the listeners.
 */
#include "platform/ui/Button.h"

namespace velmora {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled();
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace velmora
