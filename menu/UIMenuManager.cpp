#include "menu/UIMenuManager.h"

#include "platform/core/Engine.h"

namespace velmora {

void UIMenuManager::OnCreate() { RegisterSingle(single, this); }

void UIMenuManager::ActionWithLevelPanel(bool isOpen, int ID) {
    lastRequest = {isOpen, ID};
    ++requestCount;
}

}  // namespace velmora
