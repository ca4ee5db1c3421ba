#include "platform/ui/VerticalLayoutGroup.h"

namespace velmora {

void VerticalLayoutGroup::Arrange(RectTransform& group, std::vector<Slot>& slots) {
    Vector2 area = group.size();
    float innerWidth = area.x - padding.left - padding.right;
    float innerHeight = area.y - padding.top - padding.bottom;
    float gaps = spacing * static_cast<float>(slots.size() - 1);
    if (childControlHeight) {
        float share = (innerHeight - gaps) / static_cast<float>(slots.size());
        for (Slot& slot : slots) slot.size.y = share;
    }
    if (childControlWidth) {
        for (Slot& slot : slots) slot.size.x = innerWidth;
    }
    float columnHeight = gaps;
    for (const Slot& slot : slots) columnHeight += slot.size.y;
    float down = padding.top + (innerHeight - columnHeight) * TextAnchorFromTop(childAlignment);
    for (Slot& slot : slots) {
        float x = padding.left + (innerWidth - slot.size.x) * TextAnchorHorizontal(childAlignment);
        Place(*slot.child, slot.size, x, down);
        down += slot.size.y + spacing;
    }
}

}  // namespace velmora
