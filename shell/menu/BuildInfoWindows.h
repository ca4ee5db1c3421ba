#pragma once
// Two of the main menu's windows: the statistic window (the rank table with its rewards, the
// note that ranks come with the full version, the finished games and their average) and the
// info window (about the game, the developers' contact, the music's credit, the features of
// the full version).

#include "shell/menu/MenuBuilding.h"

namespace velmora::menu_building {

GameObject* BuildStatisticWindow(const MenuSceneData& data, Built& b);
GameObject* BuildInfoWindow(const MenuSceneData& data, Built& b);

}  // namespace velmora::menu_building
