#pragma once
// A player who looks one move ahead: each move takes the combination with the best expected
// points per stamina spent, reckoned from what the screen shows. For every number the zone's
// roulette can show (all equally likely) it counts the points the move adds towards the goal
// (points past the goal are worth nothing), and the change the move makes to the multiplier:
// a laughter area the bar would stop in, an irritation area or a full irritation bar the
// irritation would reach. A change of the multiplier is worth what it does to the rest of the
// game's points: the stamina left after the move, spent at the best rate of points per
// stamina. A multiplier that would fall to 0 loses the game and is worth the whole remainder
// of the goal, lost.

#include "autoplay/players/WholeMovePlayer.h"

namespace velmora {

class GreedyPlayer : public WholeMovePlayer {
public:
    std::string_view Name() const override { return "greedy"; }
    Combination Choose(const GameView& view, const std::vector<Combination>& moves) override;

    // The expected worth of a move per stamina spent, as above.
    static float Value(const GameRules& rules, const GameState& state, const Combination& move);
};

}  // namespace velmora
