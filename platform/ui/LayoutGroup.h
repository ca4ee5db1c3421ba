#pragma once
// The shared part of the layout groups: spacing between children, padding inside the group's
// rectangle and the alignment of the children's block. Layout places the active children in
// child order, each anchored at the group's upper-left corner with its own size kept (unless
// the group controls sizes); it runs on demand (Layout()), when the group is enabled and on
// every frame.

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"

namespace velmora {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Stretch each child across the group (the cross axis) or share the main axis equally.
    bool childControlWidth = false;
    bool childControlHeight = false;

    void Layout();

protected:
    void OnEnable() override { Layout(); }
    void OnFrame() override { Layout(); }

    struct Slot {
        RectTransform* child;
        Vector2 size;
    };
    // Places one child with its upper-left corner at (x, down) from the group's upper-left
    // inner corner (down grows downwards), with the given size.
    static void Place(RectTransform& child, Vector2 size, float x, float down);
    // The children to lay out with their current sizes.
    std::vector<Slot> Slots() const;
    virtual void Arrange(RectTransform& group, std::vector<Slot>& slots) = 0;
};

}  // namespace velmora
