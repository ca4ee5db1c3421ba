#pragma once
// What a player model reads of a running game before it chooses a move: the game's tables (as
// the choice panels show them: zone ranges, stamina costs, the irritation of each
// combination) and the indicators (stamina, score, both bars, the multiplier, the hatched
// areas still on the bars).

#include <optional>

#include "autoplay/players/RulesModel.h"

namespace velmora {

struct GameView {
    GameRules rules;
    GameState state;
};

// The view of the game scene that is loaded; empty when it has no rules or indicators yet.
std::optional<GameView> ReadGameView();

}  // namespace velmora
