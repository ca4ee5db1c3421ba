#pragma once
// Turns the primary pointer (a touch on a phone) into taps on buttons, drags of scroll views
// and slider moves. One per scene (or one on a kept object); without it widgets only react to
// code.
//
// Each frame, reading Input as the game's components do:
// - a press finds the topmost graphic that takes taps under the pointer (HitTest) and, above it
//   in the tree, the nearest button, scroll view and slider; the button shows as pressed and a
//   slider takes the value at the pointer at once;
// - while held, a slider follows the pointer; once the pointer has moved dragThreshold screen
//   pixels from the press, a scroll view starts dragging from the press point and the button is
//   let go (a swipe over a carousel card is not a tap on it);
// - a release ends a drag, or taps the pressed button if the pointer is still over it.
// A press and a release in one frame make a tap. Main thread only.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace velmora {

class Button;
class Camera;
class Graphic;
class ScrollRect;
class Slider;

class UiPointerDispatcher : public Component {
public:
    float dragThreshold = 10;

    // The topmost graphic under screenPoint that takes taps: root canvases from the highest
    // sortingOrder down (equal orders: the later in tree order first), and in a canvas the last
    // drawn first (children over their parent, later siblings over earlier ones). Null when
    // none. camera, when given, receives the camera of the canvas that was hit.
    static Graphic* HitTest(Vector2 screenPoint, Camera** camera = nullptr);

    bool IsDragging() const { return dragging; }

protected:
    void OnFrame() override;
    void OnDisable() override;

private:
    void Press(Vector2 point);
    void Move(Vector2 point);
    void Release(Vector2 point);
    void Clear();

    bool tracking = false;
    bool dragging = false;
    Vector2 pressPoint;
    Ref<Camera> camera;
    Ref<Button> button;
    Ref<ScrollRect> scroll;
    Ref<Slider> slider;
};

}  // namespace velmora
