/*
 * Collects the children that take part in the layout and hands them to the derived group's
 * Arrange, which decides where they go. Place is the shared helper that turns a position measured
 * from the upper-left corner into anchors, size and anchored position. Nothing is kept between
 * runs, so each Layout starts from the children's current sizes.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"

namespace velmora {

std::vector<LayoutGroup::Slot> LayoutGroup::Slots() const {
    std::vector<Slot> slots;
    GameObject* self = gameObject();
    for (std::size_t i = 0; i < self->ChildCount(); ++i) {
        GameObject* child = self->GetChild(i);
        RectTransform* rect = RectTransform::Of(child);
        if (rect == nullptr || !child->activeSelf()) continue;
        slots.push_back({rect, rect->size()});
    }
    return slots;
}

void LayoutGroup::Place(RectTransform& child, Vector2 size, float x, float down) {
    Vector2 corner{0, 1};
    if (!(child.anchorMin() == corner) || !(child.anchorMax() == corner)) {
        child.SetAnchors(corner, corner);
    }
    if (!(child.sizeDelta() == size)) child.SetSizeDelta(size);
    Vector2 pivot = child.pivot();
    // The anchored position is where the pivot sits, with y growing upwards: size 100 x 40, pivot
    // (0.5, 0.5), x 10 and down 20 give (60, -40).
    child.SetAnchoredPosition({x + size.x * pivot.x, -(down + size.y * (1 - pivot.y))});
}

void LayoutGroup::Layout() {
    RectTransform* group = RectTransform::Of(gameObject());
    if (group == nullptr) return;
    std::vector<Slot> slots = Slots();
    if (slots.empty()) return;
    Arrange(*group, slots);
}

}  // namespace velmora
