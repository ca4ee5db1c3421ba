#pragma once
// The zones of the game screen: one scene object per zone (soles, thighs, belly, underarms,
// neck; ids 0 to 4) at the episode's places, each with its collider, its BodyPart and its
// animated mark, and the ring the canvas draws over each shown mark (ZoneMarkRings).

#include "shell/game/GameBuilding.h"

namespace velmora::game_building {

// The zones' parent, named GameScene::zonesName, hidden through the opening video; b.canvas
// and b.markRings must be built.
void BuildZones(const GameSceneData& data, Built& b);

}  // namespace velmora::game_building
