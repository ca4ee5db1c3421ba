#pragma once
// The gauges of the game screen: the sensitivity wave's five bands, the roulette (a window
// whose viewport clips the numbers sliding under it, and its marker) and the timer's frame
// and ring.

#include "shell/game/GameBuilding.h"

namespace velmora::game_building {

void BuildWave(GameObject* canvas, const GameSceneData& data, Built& b);
void BuildRoulette(GameObject* canvas, const GameSceneData& data, Built& b);
void BuildTimer(GameObject* canvas, const GameSceneData& data);

}  // namespace velmora::game_building
