/*
 * Scores a move by simulating it once for each number its roulette can show and averaging the
 * worth per stamina. Value works on copies of the state through RulesModel::Apply, with BestRate
 * pricing a change of multiplier, and Choose takes the highest value.
 */
#include "autoplay/players/GreedyPlayer.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

// The most roulette points a unit of stamina buys on average, at multiplier 1.
float BestRate(const GameRules& rules) {
    float best = 0;
    for (const ZoneRule& zone : rules.zones) {
        // Zones without a cost are left out, since their rate would divide by zero.
        if (zone.cost > 0) {
            best = std::max(best, RulesModel::MeanRoulette(zone) / static_cast<float>(zone.cost));
        }
    }
    return best;
}

}  // namespace

float GreedyPlayer::Value(const GameRules& rules, const GameState& state, const Combination& move) {
    const std::size_t zoneIndex = static_cast<std::size_t>(move.zone);
    // A negative zone wraps to a huge index and is caught here as well.
    if (zoneIndex >= rules.zones.size()) return -std::numeric_limits<float>::infinity();
    const ZoneRule& zone = rules.zones[zoneIndex];
    const float cost = static_cast<float>(std::max(zone.cost, 1));
    const float remaining = rules.scoreGoal - state.score;
    const float stamina = std::max(state.lives - static_cast<float>(zone.cost), 0.0f);
    const float future = BestRate(rules) * stamina;

    float total = 0;
    int numbers = 0;
    for (int roulette = zone.low; roulette <= zone.high; ++roulette, ++numbers) {
        GameState after = state;
        const int points = RulesModel::Apply(rules, after, move, roulette);
        // The number still counts in the average, as a zero.
        if (after.outcome == Outcome::OutOfStamina)
            continue;  // points of a lost game count nothing
        total += std::min(static_cast<float>(points), std::max(remaining, 0.0f));
        if (after.outcome == Outcome::Won) continue;
        if (after.outcome == Outcome::OutOfSensitivity) {
            // At 80 of 100, a move of 5 points that ends this way counts 5 - 20 = -15.
            total -= remaining;
            continue;
        }
        // A multiplier going from 1 to 1.5 with future at 25 adds 12.5.
        total += (after.multiplier - state.multiplier) * future;
    }
    if (numbers == 0) return -std::numeric_limits<float>::infinity();
    return total / static_cast<float>(numbers) / cost;
}

Combination GreedyPlayer::Choose(const GameView& view, const std::vector<Combination>& moves) {
    // Needs at least one move.
    const Combination* best = &moves.front();
    float bestValue = -std::numeric_limits<float>::infinity();
    for (const Combination& move : moves) {
        const float value = Value(view.rules, view.state, move);
        // Of two moves worth the same, the one that irritates less leaves more room.
        if (value > bestValue || (value == bestValue && move.irritation < best->irritation)) {
            best = &move;
            bestValue = value;
        }
    }
    return *best;
}

}  // namespace velmora
