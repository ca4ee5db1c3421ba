#pragma once
// The profile of the menu scene: the zones that fold a card aside, the girl's sheet, the
// personality and photos headings, the album (a carousel of photo cards, mirrored so that a
// drag follows the finger), the overlay over it, the coin balance and the full view of a
// photo.

#include "shell/menu/MenuBuilding.h"

namespace velmora::menu_building {

void BuildProfile(const MenuSceneData& data, Built& b, UIMenuManager& m);
// The coin balance (on the profile, so BuildProfile first) and the full view of a photo.
void BuildCoinsAndFullView(const MenuSceneData& data, Built& b, UIMenuManager& m);

}  // namespace velmora::menu_building
