#pragma once
// A player who plans the rest of the game: for every distinct move it could make now (moves on
// the same zone with the same irritation play alike, so one stands for all), it plays the game
// to its end many times in the model of the rules (RulesModel), the roulette drawn uniformly
// from each zone's range, and takes the move whose games end best: won as often as possible,
// and of those lost, closest to the goal. After the first move the simulated games follow a
// quick rule of thumb (RolloutMove). Every candidate move is tried against the same draws, so
// that their differences are the moves' and not the luck's.
//
// The draws come from the model's own generator, seeded with the game's seed, so one seed
// still gives one game.

#include <cstdint>
#include <random>

#include "autoplay/players/WholeMovePlayer.h"

namespace velmora {

class PlannerPlayer : public WholeMovePlayer {
public:
    static constexpr int defaultRollouts = 160;

    explicit PlannerPlayer(std::uint64_t seed, int rollouts = defaultRollouts);

    std::string_view Name() const override { return "planner"; }
    Combination Choose(const GameView& view, const std::vector<Combination>& moves) override;

    // The rule of thumb of the simulated games: the zone of the best mean points per stamina,
    // and of its moves one whose irritation neither fills the bar nor stops in an irritation
    // area, the least irritating such; failing that, the least irritating.
    static const Combination& RolloutMove(const GameRules& rules, const GameState& state,
                                          const std::vector<Combination>& moves);
    // How well a finished simulated game ended: 1 for a win, else a quarter of the share of
    // the goal reached.
    static float Worth(const GameRules& rules, const GameState& state);

private:
    std::mt19937_64 random;
    int rollouts;
};

}  // namespace velmora
