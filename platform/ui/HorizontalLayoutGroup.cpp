/*
 * Lays the slots out in one row: the sizes are settled first, since the row's width and so its
 * aligned start depend on them, then each child is placed.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include <algorithm>

namespace velmora {

void HorizontalLayoutGroup::Arrange(RectTransform& group, std::vector<Slot>& slots) {
    Vector2 area = group.size();
    float innerWidth = area.x - padding.left - padding.right;
    float innerHeight = area.y - padding.top - padding.bottom;
    float gaps = spacing * static_cast<float>(slots.size() - 1);
    if (childControlWidth) {
        // Padding and spacing wider than the group leave nothing to share, not a negative size.
        float share = std::max(0.0f, (innerWidth - gaps) / static_cast<float>(slots.size()));
        for (Slot& slot : slots) slot.size.x = share;
    }
    if (childControlHeight) {
        for (Slot& slot : slots) slot.size.y = std::max(0.0f, innerHeight);
    }
    float rowWidth = gaps;
    for (const Slot& slot : slots) rowWidth += slot.size.x;
    // The anchor's fraction of the spare width goes before the row: with 300 inside, a row of 200
    // and a fraction of 0.5, it starts 50 past the left padding.
    float x = padding.left + (innerWidth - rowWidth) * TextAnchorHorizontal(childAlignment);
    for (Slot& slot : slots) {
        float down = padding.top + (innerHeight - slot.size.y) * TextAnchorFromTop(childAlignment);
        Place(*slot.child, slot.size, x, down);
        x += slot.size.x + spacing;
    }
}

}  // namespace velmora
