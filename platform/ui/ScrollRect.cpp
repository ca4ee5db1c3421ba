/*
 * Moves a content rectangle under a viewport by changing its anchored position. A drag goes from
 * BeginDrag through Drag to EndDrag, while Advance runs every frame: during a drag it samples the
 * velocity, and afterwards it uses that velocity to glide or spring back. OffsetFor is shared by
 * both paths and gives the correction that would bring the content back to the viewport's edge.
 * Position changes pass through MoveContent, which holds disabled axes still and notifies
 * listeners.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransformUtility.h"

namespace velmora {
namespace {

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisOf(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// A critically damped spring towards target that takes about smoothTime seconds (the
// widely used closed-form approximation).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps the division finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        speed = 0;
    }
    return result;
}

// Resistance of a drag past the edge: the further out, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result approaches viewSize but stays below it. A pull of 100 past the edge of a 500 view
    // gives (1 - 1 / 1.11) * 500, about 49.5.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretching);
}

}  // namespace

void ScrollRect::SetContent(RectTransform* rect) {
    contentObject = Ref<GameObject>(rect != nullptr ? &rect->gameObject() : nullptr);
}

void ScrollRect::SetViewport(RectTransform* rect) {
    viewportObject = Ref<GameObject>(rect != nullptr ? &rect->gameObject() : nullptr);
}

RectTransform* ScrollRect::viewport() const {
    // Without a usable viewport object, the scroll view's own rectangle serves as the window.
    if (RectTransform* set = RectTransform::Of(viewportObject.get())) return set;
    return RectTransform::Of(gameObject());
}

Rect ScrollRect::ContentBoundsInView() const {
    RectTransform* view = viewport();
    RectTransform* moved = content();
    float inf = std::numeric_limits<float>::infinity();
    // The inverted infinite box lets the first corner set all four limits. Content must not be
    // null here; the callers check it.
    Vector2 min{inf, inf}, max{-inf, -inf};
    for (Vector3 corner : moved->GetWorldCorners()) {
        Vector2 p = view->InverseTransformPoint(corner).XY();
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    Rect bounds{min.x, min.y, max.x - min.x, max.y - min.y};
    // Content smaller than the viewport is treated as viewport-sized, placed by its pivot.
    Rect viewRect = view->rect();
    Vector2 pivot = moved->pivot();
    if (bounds.width < viewRect.width) {
        // Content 100 wide with pivot 0.5 in a 300 view is widened by 100 on each side; with pivot
        // 0 all the extra goes to the right. This decides where small content comes to rest.
        bounds.x -= (viewRect.width - bounds.width) * pivot.x;
        bounds.width = viewRect.width;
    }
    if (bounds.height < viewRect.height) {
        bounds.y -= (viewRect.height - bounds.height) * pivot.y;
        bounds.height = viewRect.height;
    }
    return bounds;
}

Vector2 ScrollRect::OffsetFor(Vector2 contentDelta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || content() == nullptr) return offset;
    Rect bounds = ContentBoundsInView();
    Rect view = viewport()->rect();
    bool enabled[2] = {horizontal, vertical};
    float boundsMin[2] = {bounds.x, bounds.y};
    float boundsMax[2] = {bounds.x + bounds.width, bounds.y + bounds.height};
    float viewMin[2] = {view.x, view.y};
    float viewMax[2] = {view.x + view.width, view.y + view.height};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        float shift = AxisOf(contentDelta, axis);
        // For a view from 0 to 300, content from 20 to 420 leaves a gap at the low edge and gives
        // -20, while content from -150 to 250 gives +50 at the high edge. The small tolerance
        // keeps rounding errors from counting as gaps.
        float minOffset = viewMin[axis] - (boundsMin[axis] + shift);
        float maxOffset = viewMax[axis] - (boundsMax[axis] + shift);
        if (minOffset < -0.001f) {
            Axis(offset, axis) = minOffset;
        } else if (maxOffset > 0.001f) {
            Axis(offset, axis) = maxOffset;
        }
    }
    return offset;
}

Vector2 ScrollRect::OutOfBounds() const {
    return OffsetFor(Vector2());
}

void ScrollRect::MoveContent(Vector2 anchoredPosition) {
    RectTransform* moved = content();
    Vector2 now = moved->anchoredPosition();
    if (!horizontal) anchoredPosition.x = now.x;
    if (!vertical) anchoredPosition.y = now.y;
    // Listeners hear only of real changes, so content at rest doesn't notify them every frame.
    if (anchoredPosition.x == now.x && anchoredPosition.y == now.y) return;
    moved->SetAnchoredPosition(anchoredPosition);
    onValueChanged.Invoke(anchoredPosition);
}

void ScrollRect::Advance(float dt) {
    RectTransform* moved = content();
    if (moved == nullptr) return;
    Vector2 offset = OutOfBounds();
    bool moving = offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0;
    if (!dragging && moving && dt > 0) {
        Vector2 position = moved->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = Axis(velocity, axis);
            if (movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
                float& p = Axis(position, axis);
                // The spring's target is the nearest position inside the bounds, and its speed
                // lives in velocity, so a glide past the edge turns into the return without a
                // jump.
                p = SmoothDamp(p, p + AxisOf(offset, axis), speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: a rate of
                // 0.25 halves the speed in half a second, however many frames that takes.
                speed *= std::pow(decelerationRate, dt);
                // The decay alone only approaches zero, so a slow glide is cut off below 1 unit
                // per second.
                if (std::fabs(speed) < 1) speed = 0;
                Axis(position, axis) += speed * dt;
            } else {
                speed = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The step is checked as a whole before it is applied, so clamped content lands on the
            // edge and is never placed beyond it.
            position += OffsetFor(position - moved->anchoredPosition());
        }
        MoveContent(position);
    }
    if (dragging && inertia && dt > 0) {
        Vector2 now = moved->anchoredPosition();
        Vector2 dragVelocity = (now - previousPosition) / dt;
        // Blending evens out jerky pointer input: a frame of 0.02 seconds moves the velocity 20
        // percent of the way to the newest sample.
        float t = Mathf::Clamp01(dt * 10);
        velocity = velocity + (dragVelocity - velocity) * t;
    }
    // Updated on every call with content, so the next sample covers one frame's movement.
    previousPosition = moved->anchoredPosition();
}

void ScrollRect::OnFrame() {
    Advance(Time::UnscaledDeltaTime());
}

void ScrollRect::OnDisable() {
    // The drag ends without onEndDrag, and an EndDrag that comes later returns early.
    dragging = false;
    velocity = Vector2();
}

void ScrollRect::BeginDrag(Vector2 screenPoint, const Camera* camera) {
    RectTransform* moved = content();
    if (moved == nullptr || !IsActiveAndEnabled()) return;
    // The start is recorded in the viewport's space because the content itself moves during the
    // drag.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport(), screenPoint, camera,
                                                                  pointerStart)) {
        return;
    }
    velocity = Vector2();
    contentStart = moved->anchoredPosition();
    previousPosition = contentStart;
    dragging = true;
    onBeginDrag.Invoke();
}

void ScrollRect::Drag(Vector2 screenPoint, const Camera* camera) {
    RectTransform* moved = content();
    if (!dragging || moved == nullptr) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport(), screenPoint, camera,
                                                                  local)) {
        return;
    }
    // Measured from the start of the drag rather than the last event, so the edge resistance below
    // isn't applied again to its own result.
    Vector2 position = contentStart + (local - pointerStart);
    Vector2 offset = OffsetFor(position - moved->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect view = viewport()->rect();
        // The offset has already put the content on the edge; this lets it back out by the damped
        // amount. A pull 100 past the edge of a 500 view shows as about 49.5.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    MoveContent(position);
}

void ScrollRect::EndDrag() {
    if (!dragging) return;
    // The velocity is left in place for Advance to continue the movement.
    dragging = false;
    onEndDrag.Invoke();
}

}  // namespace velmora
