#pragma once
// The episode selection of the menu scene: the heading with its icon, the row of the three
// episode cards (each in the child layout its EpisodeData finds its elements by, dressed in
// its girl's placeholder pictures until drawn ones exist) and the back button.

#include "shell/menu/MenuBuilding.h"

namespace velmora::menu_building {

void BuildSelection(const MenuSceneData& data, Built& b, UIMenuManager& m);

}  // namespace velmora::menu_building
