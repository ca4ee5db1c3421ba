#pragma once
// The level window of the menu scene: the sliding zone with the ten level buttons, its title,
// the start button, the reward note with the coins of a first win, and the lock note.

#include "shell/menu/MenuBuilding.h"

namespace velmora::menu_building {

void BuildLevels(const MenuSceneData& data, Built& b, UIMenuManager& m);

}  // namespace velmora::menu_building
