/*
 * Looks the menu up afresh on each call and holds no pointer between calls, so a missing canvas
 * gives null and a missing or unstarted controller gives false.
 */
#include "shell/MenuLookup.h"

#include "menu/UIMenuManager.h"
#include "platform/ui/Image.h"
#include "shell/MenuScene.h"

namespace velmora::menu_lookup {

GameObject* MenuObject(const std::string& path) {
    GameObject* canvas = GameObject::Find(MenuScene::canvasName);
    return canvas != nullptr ? canvas->FindChild(path) : nullptr;
}

bool MenuRevealed() {
    const UIMenuManager* menu = UIMenuManager::single.get();
    return menu != nullptr && menu->isStarted && menu->blackOverlapImage &&
           !menu->blackOverlapImage->gameObject()->activeSelf();
}

}  // namespace velmora::menu_lookup
