#pragma once
// The tool panel of the game screen: the four tool buttons with their painted glyphs (the
// extra tool under the lock that offers the advertisement), hidden until the game starts, and
// the menu button that opens the exit question.

#include "shell/game/GameBuilding.h"

namespace velmora::game_building {

void BuildTools(GameObject* canvas, const GameSceneData& data, Built& b);

}  // namespace velmora::game_building
