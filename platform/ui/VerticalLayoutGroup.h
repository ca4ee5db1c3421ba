#pragma once
// Children in a column, top to bottom, spacing apart.

#include "platform/ui/LayoutGroup.h"

namespace velmora {

class VerticalLayoutGroup : public LayoutGroup {
protected:
    void Arrange(RectTransform& group, std::vector<Slot>& slots) override;
};

}  // namespace velmora
