/*
 * Sizes the children first, then stacks them downwards from a start set by the alignment.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include <algorithm>

namespace velmora {

void VerticalLayoutGroup::Arrange(RectTransform& group, std::vector<Slot>& slots) {
    Vector2 area = group.size();
    float innerWidth = area.x - padding.left - padding.right;
    float innerHeight = area.y - padding.top - padding.bottom;
    float gaps = spacing * static_cast<float>(slots.size() - 1);
    if (childControlHeight) {
        // Padding and spacing wider than the group leave nothing to share, not a negative size.
        float share = std::max(0.0f, (innerHeight - gaps) / static_cast<float>(slots.size()));
        for (Slot& slot : slots) slot.size.y = share;
    }
    if (childControlWidth) {
        for (Slot& slot : slots) slot.size.x = std::max(0.0f, innerWidth);
    }
    float columnHeight = gaps;
    for (const Slot& slot : slots) columnHeight += slot.size.y;
    // Uses the final sizes, so it must follow the sizing above. A 60 high column in an inner
    // height of 80, aligned to the middle, starts 10 below the padding.
    float down = padding.top + (innerHeight - columnHeight) * TextAnchorFromTop(childAlignment);
    for (Slot& slot : slots) {
        float x = padding.left + (innerWidth - slot.size.x) * TextAnchorHorizontal(childAlignment);
        Place(*slot.child, slot.size, x, down);
        down += slot.size.y + spacing;
    }
}

}  // namespace velmora
