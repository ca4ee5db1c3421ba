#pragma once
// What lies over the game screen's panels: the skip buttons, the lock over the screen while
// the bars are checked, the dimming behind the exit question, the exit question, the blur,
// the final window, the advertisement window (with its own backing) and the two fade
// overlays.

#include "shell/game/GameBuilding.h"

namespace velmora::game_building {

void BuildCanvasTop(GameObject* canvas, const GameSceneData& data, Built& b);

}  // namespace velmora::game_building
