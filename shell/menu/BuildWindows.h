#pragma once
// The main menu's windows: the backdrop that hides the menu behind an open window, the
// settings window (its music and language toggles and the player's settings rows), and the
// statistic and info windows (shell/menu/BuildInfoWindows), with their places handed to the
// controller.

#include "shell/menu/MenuBuilding.h"

namespace velmora::menu_building {

void BuildWindows(const MenuSceneData& data, Built& b, UIMenuManager& m);

}  // namespace velmora::menu_building
