#pragma once
// One tool button: selects and deselects its tool. The selected tool is ItemHandler::currItem.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class Image;
class Sprite;

class ItemHandler : public Component {
public:
    static inline ProcessWide<Ref<ItemHandler>, Lifetime::Scene> currItem;

    // The button's tap. Tapping the selected tool again deselects it and clears the choice.
    void OnSelectionChanged();
    // Gives the selected tool, if any, its unselected look; then no tool is selected.
    static void ResetItem();

    int _ID() const { return ID; }

    // The tool id (scene data).
    int ID = 0;
    Image* img = nullptr;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> normalSprite;
    // True while the button shows the unselected look.
    bool isNormal = true;

protected:
    void OnFirstFrame() override;

private:
    void ChangeSprite();
};

}  // namespace velmora
