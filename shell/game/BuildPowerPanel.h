#pragma once
// The intensity panel of the game screen: the three intensity buttons, each with its column
// of info values, the captions of the info table and the zone's points card on the panel's
// card, the area the open panel may lie in, and the panel's controller (PowerBar) with the
// captions' keeper (IntensityCaptions).

#include "shell/game/GameBuilding.h"

namespace velmora::game_building {

void BuildPowerPanel(GameObject* canvas, const GameSceneData& data, Built& b);

}  // namespace velmora::game_building
