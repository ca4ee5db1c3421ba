#pragma once
// Finding the menu's objects from outside the menu, for the walks that drive it as a player
// would (the bot, the screen tour): an object by its path below the menu's canvas, and whether
// the menu has come out from behind its black reveal.

#include <string>

#include "platform/core/GameObject.h"

namespace velmora::menu_lookup {

// The object at path ("MenuPanel/StartGame") below the menu's canvas; null when the menu is
// not up or has no such object.
GameObject* MenuObject(const std::string& path);

// The menu has started and its black cover is gone.
bool MenuRevealed();

}  // namespace velmora::menu_lookup
