#pragma once
// The transform of a UI object: a rectangle placed by anchors in its parent's rectangle.
//
// Geometry (all in the parent's local units; under a canvas one unit is one reference pixel):
// - A RectTransform's local space has its origin at its pivot; rect() is its rectangle there:
//   x = -pivot.x * width, y = -pivot.y * height.
// - The parent rectangle P is the parent's rect() when the parent is a RectTransform, else an
//   empty rectangle at the parent's origin.
// - Anchor rectangle: from P.min + P.size * anchorMin to P.min + P.size * anchorMax.
// - Size = anchor rectangle size + sizeDelta (anchors together: size = sizeDelta; anchors
//   stretched: sizeDelta is how much larger than the anchor rectangle the object is).
// - Reference point = anchor rectangle min + anchor rectangle size * pivot.
// - localPosition.xy = reference point + anchoredPosition (z is left alone).
// - offsetMin = anchoredPosition - sizeDelta * pivot: the lower-left corner relative to the
//   lower-left anchor; offsetMax = anchoredPosition + sizeDelta * (1 - pivot): the upper-right
//   corner relative to the upper-right anchor.
//
// localPosition is the stored truth (the core transform reads it directly); anchoredPosition
// is read back from it. Setters that change a rectangle keep every descendant's
// anchoredPosition by moving its localPosition at once, so world positions are right without
// waiting for a frame. Writing localPosition, or SetPosition, moves the anchored position.
//
// Reparenting: RectTransform::SetParent keeps either the world position or the layout
// (anchors, anchoredPosition, sizeDelta). GameObject::SetParent keeps localPosition, as it does
// for every transform; the anchored position is then read against the new parent, and a
// canvas brings every rectangle under it up to date at the start of its every-frame call
// (Sync does it at once).

#include <array>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace velmora {

enum class RectAxis { Horizontal, Vertical };

enum class ParentChange {
    KeepWorldPosition,  // world position and world scale stay; anchoredPosition follows
    KeepLayout,         // anchors, pivot, anchoredPosition and sizeDelta stay
};

class RectTransform : public Transform {
public:
    explicit RectTransform(GameObject& owner);

    // The parent's RectTransform, or null under a plain transform or at the root.
    RectTransform* parentRect() const;
    // The RectTransform of an object, or null when it has a plain transform.
    static RectTransform* Of(GameObject* object);

    Vector2 anchorMin() const { return minAnchor; }
    Vector2 anchorMax() const { return maxAnchor; }
    Vector2 pivot() const { return pivotPoint; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return delta; }
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    // Each keeps anchoredPosition and sizeDelta (so the rectangle moves or resizes with the
    // new anchors or pivot, as in a typical UI engine's scripting interface).
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);
    // Moves one corner and keeps the other (the size and anchoredPosition change together).
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Makes the size along axis equal to size with the current anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // The rectangle in local space (origin at the pivot).
    Rect rect() const;
    Vector2 size() const;
    // Corners in order lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    void SetParent(GameObject* newParent, ParentChange keep);

    // Brings localPosition up to date after the parent changed or a parent rectangle changed
    // behind this object's back; SyncTree does it for this object and all its descendants.
    void Sync();
    void SyncTree();

private:
    Vector2 ParentRectMin() const;
    Vector2 ParentRectSize() const;
    Vector2 AnchorRectMin() const;
    Vector2 AnchorRectSize() const;
    Vector2 ReferencePoint() const;
    // Re-places localPosition for the current reference point, keeping anchoredPosition.
    void Reanchor(Vector2 keptAnchoredPosition);
    // After this rectangle's size or pivot changed: every descendant keeps its layout.
    void SyncDescendants();

    Vector2 minAnchor{0.5f, 0.5f};
    Vector2 maxAnchor{0.5f, 0.5f};
    Vector2 pivotPoint{0.5f, 0.5f};
    Vector2 delta{100, 100};
    // The reference point and parent that localPosition was last placed against.
    Vector2 appliedReference;
    const Transform* appliedParent = nullptr;
};

}  // namespace velmora
