/*
 * Turns anchors, pivot and size delta into a stored localPosition, and reads the anchored position
 * back from it. Sizes and reference points are computed on demand by climbing the chain of parent
 * rectangles; the only cached values are the reference point and parent that localPosition was
 * last placed against. Setters read the current anchored position first, change their field, then
 * call Reanchor to place the object again. Those that can alter the rectangle's size or pivot also
 * walk the descendants, whose reference points depend on it.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"

namespace velmora {
namespace {

Vector2 Times(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vector2 OneMinus(Vector2 a) {
    return {1 - a.x, 1 - a.y};
}
void SetXY(Vector3& v, Vector2 xy) {
    v.x = xy.x;
    v.y = xy.y;
}

}  // namespace

RectTransform::RectTransform(GameObject& owner) : Transform(owner) {
    appliedParent = parent();
    // The anchored position of a new object is zero, because it is placed exactly on its reference
    // point.
    appliedReference = ReferencePoint();
    SetXY(localPosition, appliedReference);
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = parent();
    return p != nullptr ? dynamic_cast<RectTransform*>(p) : nullptr;
}

RectTransform* RectTransform::Of(GameObject* object) {
    return object != nullptr ? object->GetTransform<RectTransform>() : nullptr;
}

Vector2 RectTransform::ParentRectMin() const {
    RectTransform* p = parentRect();
    if (p == nullptr) return {};
    Rect r = p->rect();
    return {r.x, r.y};
}

Vector2 RectTransform::ParentRectSize() const {
    RectTransform* p = parentRect();
    return p != nullptr ? p->size() : Vector2();
}

Vector2 RectTransform::AnchorRectMin() const {
    return ParentRectMin() + Times(ParentRectSize(), minAnchor);
}

Vector2 RectTransform::AnchorRectSize() const {
    return Times(ParentRectSize(), maxAnchor - minAnchor);
}

Vector2 RectTransform::ReferencePoint() const {
    // With a parent spanning -200 to 200, both anchors at 1 give 200, while anchors 0 and 1 with
    // pivot 0.5 give -200 + 400 * 0.5 = 0.
    return AnchorRectMin() + Times(AnchorRectSize(), pivotPoint);
}

Vector2 RectTransform::anchoredPosition() const {
    // After GameObject::SetParent the local position was kept, so the anchored position reads
    // against the new parent even before Sync runs.
    Vector2 reference = appliedParent == parent() ? appliedReference : ReferencePoint();
    return localPosition.XY() - reference;
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Times(delta, pivotPoint);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Times(delta, OneMinus(pivotPoint));
}

Vector2 RectTransform::size() const {
    // Anchors 0 and 1 in a parent 400 wide with a delta of -20 give a width of 380.
    return AnchorRectSize() + delta;
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivotPoint.x * s.x, -pivotPoint.y * s.y, s.x, s.y};
}

void RectTransform::Reanchor(Vector2 keptAnchoredPosition) {
    // Both cached values must be refreshed before localPosition is written, or anchoredPosition
    // would subtract a stale reference.
    appliedParent = parent();
    appliedReference = ReferencePoint();
    SetXY(localPosition, appliedReference + keptAnchoredPosition);
}

void RectTransform::SetAnchorMin(Vector2 value) {
    SetAnchors(value, maxAnchor);
}

void RectTransform::SetAnchorMax(Vector2 value) {
    SetAnchors(minAnchor, value);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Read before the anchors change, since the reference point may be computed from them.
    Vector2 kept = anchoredPosition();
    minAnchor = min;
    maxAnchor = max;
    Reanchor(kept);
    SyncDescendants();
}

void RectTransform::SetPivot(Vector2 value) {
    Vector2 kept = anchoredPosition();
    pivotPoint = value;
    Reanchor(kept);
    SyncDescendants();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    // Descendants need no update: their reference points depend on this rectangle's size and
    // pivot, not on its position.
    Reanchor(value);
}

void RectTransform::SetSizeDelta(Vector2 value) {
    Vector2 kept = anchoredPosition();
    delta = value;
    Reanchor(kept);
    SyncDescendants();
}

void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 shift = value - offsetMin();
    // Example on one axis with pivot 0.5, delta 100 and position 0: moving offsetMin from -50 to
    // -70 gives shift -20, position -10 and delta 120, so offsetMax stays at -10 + 60 = 50.
    Vector2 moved = anchoredPosition() + Times(shift, OneMinus(pivotPoint));
    delta -= shift;
    Reanchor(moved);
    SyncDescendants();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 shift = value - offsetMax();
    Vector2 moved = anchoredPosition() + Times(shift, pivotPoint);
    delta += shift;
    Reanchor(moved);
    SyncDescendants();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float wanted) {
    Vector2 anchorSize = AnchorRectSize();
    Vector2 next = delta;
    if (axis == RectAxis::Horizontal) {
        // With an anchor rectangle 200 wide, a wanted width of 300 needs a delta of 100.
        next.x = wanted - anchorSize.x;
    } else {
        next.y = wanted - anchorSize.y;
    }
    SetSizeDelta(next);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.x, r.y), Vector3(r.x, r.y + r.height), Vector3(r.x + r.width, r.y + r.height),
            Vector3(r.x + r.width, r.y)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners) c = TransformPoint(c);
    return corners;
}

void RectTransform::SetParent(GameObject* newParent, ParentChange keep) {
    // All three are taken before the object moves, because afterwards they would be read against
    // the new parent.
    Vector3 world = position();
    Vector3 worldScale = lossyScale();
    Vector2 kept = anchoredPosition();
    gameObject().SetParent(newParent);
    if (keep == ParentChange::KeepLayout) {
        Reanchor(kept);
    } else {
        Transform* p = parent();
        Vector3 parentScale = p != nullptr ? p->lossyScale() : Vector3::One();
        // A world scale of 2 under a parent scale of 0.5 becomes a local scale of 4. A zero parent
        // scale can't be divided out, so the world value is used as it is.
        auto ratio = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale = {ratio(worldScale.x, parentScale.x), ratio(worldScale.y, parentScale.y),
                      ratio(worldScale.z, parentScale.z)};
        SetPosition(world);
        // Only the reference is refreshed here; localPosition already holds the wanted place, and
        // the anchored position follows from it.
        appliedParent = parent();
        appliedReference = ReferencePoint();
    }
    SyncDescendants();
}

void RectTransform::Sync() {
    if (appliedParent != parent()) {
        // GameObject::SetParent kept the local position: take the new parent's frame as is.
        appliedParent = parent();
        appliedReference = ReferencePoint();
        return;
    }
    Vector2 reference = ReferencePoint();
    if (reference.x == appliedReference.x && reference.y == appliedReference.y) return;
    // Subtracting the old reference recovers the anchored position, which is then applied to the
    // new one.
    Reanchor(localPosition.XY() - appliedReference);
}

void RectTransform::SyncTree() {
    Sync();
    SyncDescendants();
}

void RectTransform::SyncDescendants() {
    GameObject& self = gameObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        // A child with a plain transform ends the descent. A rectangle below it sees an empty
        // parent rectangle, so its reference point doesn't depend on this one.
        if (RectTransform* child = Of(self.GetChild(i))) child->SyncTree();
    }
}

}  // namespace velmora
