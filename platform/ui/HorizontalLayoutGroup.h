#pragma once
// Children in a row, left to right, spacing apart.

#include "platform/ui/LayoutGroup.h"

namespace velmora {

class HorizontalLayoutGroup : public LayoutGroup {
protected:
    void Arrange(RectTransform& group, std::vector<Slot>& slots) override;
};

}  // namespace velmora
