#pragma once
// The tool panel: shows the tools that the episode's combination list uses and unlocks the extra
// tool (id 3) once the advertisement reward has been granted.
//
// Child 0 of this component's object is the holder of the tool buttons; the holder's child i is
// the button of tool i. The extra tool's button has a child 1, its lock overlay.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class GameObject;
class Sprite;

class Inventory : public Component {
public:
    static inline ProcessWide<Ref<Inventory>> single;

    // Shows the button of every tool id that occurs in the combination list; the buttons start
    // hidden, so tools the episode does not use stay hidden.
    static void LoadItems(const std::vector<std::string>& itemsArr);
    // Hides the extra tool's lock overlay.
    static void OpenCloseItem();
    static std::shared_ptr<Sprite> GetSelectedSprite();
    static std::shared_ptr<Sprite> GetNormalSprite();

    void ShowPanel();
    void HidePanel();

    GameObject* holder = nullptr;
    std::vector<GameObject*> itemsObjects;
    // The looks of a selected and an unselected tool button (scene data).
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> normalSprite;

protected:
    void OnCreate() override;
};

}  // namespace velmora
