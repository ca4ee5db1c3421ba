#pragma once
// The user guide of the menu scene: a backdrop over the whole screen with the guide's panel,
// four pages (a title, a picture and three texts each), the page highlights and dots, and the
// next button with its next and play labels.

#include "shell/menu/MenuBuilding.h"

namespace velmora::menu_building {

void BuildGuide(const MenuSceneData& data, Built& b, UIMenuManager& m);

}  // namespace velmora::menu_building
