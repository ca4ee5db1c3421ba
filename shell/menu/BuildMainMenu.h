#pragma once
// The main menu of the menu scene: the title, the start button, the buttons of the three
// windows (rating, settings, info), the studio's mark and the version.

#include "shell/menu/MenuBuilding.h"

namespace velmora::menu_building {

void BuildMainMenu(const MenuSceneData& data, Built& b, UIMenuManager& m);

}  // namespace velmora::menu_building
