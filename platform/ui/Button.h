#pragma once
// A tappable element. The input backend calls Click() when a tap is released over the button
// (and SetPressed while the pointer holds it, so the renderer can darken it).

#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvent.h"

namespace velmora {

class Button : public Component {
public:
    UiEvent<> onClick;
    bool interactable = true;

    // Invokes onClick when the button is interactable, enabled and its object is active in
    // the hierarchy; otherwise does nothing. Returns whether the listeners ran.
    bool Click();
    // Whether Click() would run the listeners now.
    bool IsInteractable() const;

    // The graphic that shows the button's state (darkened while pressed); optional.
    void SetTargetGraphic(Graphic* graphic) { target = Ref<Graphic>(graphic); }
    Graphic* targetGraphic() const { return target.get(); }
    void SetPressed(bool pressed) { isPressed = pressed; }
    bool IsPressed() const { return isPressed && IsInteractable(); }

protected:
    void OnDisable() override { isPressed = false; }

private:
    Ref<Graphic> target;
    bool isPressed = false;
};

}  // namespace velmora
