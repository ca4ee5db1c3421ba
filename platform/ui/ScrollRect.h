#pragma once
// A scroll view: moves its content rectangle inside a viewport, by dragging and by velocity.
//
// Every frame (the every-frame call, on unscaled time so that a paused game's menus still
// coast), while not dragged:
// - on an axis where the content lies outside the viewport and movementType is Elastic, a
//   spring (a critically damped smooth-damp of `elasticity` seconds) pulls it back and sets
//   the velocity on that axis;
// - otherwise, with inertia on, the velocity decays by decelerationRate per second
//   (velocity *= decelerationRate ^ dt; below 1 unit/s it becomes 0) and the content moves by
//   velocity * dt;
// - with inertia off the velocity becomes 0 (so velocity set with inertia off lasts until the
//   next every-frame call: code that drives the content in the fixed step reads back what it
//   set, then switches inertia on to let it coast);
// - Clamped keeps the content inside the viewport.
// Only the horizontal / vertical axes that are switched on move. Moves go through the
// content's anchoredPosition. Content bounds are the content's own rectangle; when it is
// smaller than the viewport it counts as the viewport's size, placed by its pivot.
// Code may set content.anchoredPosition itself at any time; the scroll view carries on from
// there.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace velmora {

class Camera;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component {
public:
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the elastic pull takes to bring the content back, roughly.
    float elasticity = 0.1f;
    bool inertia = true;
    // The fraction of the velocity left after one second of coasting.
    float decelerationRate = 0.135f;
    // Units (of the content's parent) per second.
    Vector2 velocity;

    UiEvent<> onBeginDrag;
    UiEvent<> onEndDrag;
    // The content's anchored position after it moved.
    UiEvent<Vector2> onValueChanged;

    void SetContent(RectTransform* rect);
    RectTransform* content() const { return RectTransform::Of(contentObject.get()); }
    // The visible area; the scroll view's own rectangle when none is set.
    void SetViewport(RectTransform* rect);
    RectTransform* viewport() const;

    void StopMovement() { velocity = Vector2(); }

    // Pointer input, in screen pixels. While dragged the content follows the pointer (with a
    // rubber-band resistance past the edges when Elastic) and, with inertia on, the velocity
    // tracks the drag so that a release throws the content.
    void BeginDrag(Vector2 screenPoint, const Camera* camera);
    void Drag(Vector2 screenPoint, const Camera* camera);
    void EndDrag();
    bool IsDragging() const { return dragging; }

    // How far the content lies outside the viewport on each axis (0 inside), in the
    // viewport's units: adding it to the content's anchored position brings it back in.
    Vector2 OutOfBounds() const;

    // One step of the every-frame update over dt seconds (OnFrame calls it with the unscaled
    // frame time).
    void Advance(float dt);

protected:
    void OnFrame() override;
    void OnDisable() override;

private:
    Rect ContentBoundsInView() const;
    Vector2 OffsetFor(Vector2 contentDelta) const;
    void MoveContent(Vector2 anchoredPosition);

    Ref<GameObject> contentObject;
    Ref<GameObject> viewportObject;
    bool dragging = false;
    Vector2 pointerStart;
    Vector2 contentStart;
    Vector2 previousPosition;
};

}  // namespace velmora
