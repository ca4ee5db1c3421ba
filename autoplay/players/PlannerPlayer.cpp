/*
 * Chooses a move by playing many simulated games for each distinct candidate and comparing how
 * they end. Choose draws the random numbers up front, applies the candidate with
 * RulesModel::Apply, lets RolloutMove pick the later moves and adds up Worth over the games. The
 * real game is not touched, as each simulated game starts from a copy of the view's state.
 */
#include "autoplay/players/PlannerPlayer.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

// A game lasts at most this many moves in the model; a move costs at least one stamina.
constexpr int maxSimulatedMoves = 200;

// One distinct move per zone and irritation, in the order first met.
std::vector<Combination> Distinct(const std::vector<Combination>& moves) {
    std::vector<Combination> distinct;
    for (const Combination& move : moves) {
        const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const auto& d) {
            return d.zone == move.zone && d.irritation == move.irritation;
        });
        if (!seen) distinct.push_back(move);
    }
    return distinct;
}

// For a range of 4 to 6 the span is 3, and 0.5 gives 4 + 1 = 5. The min keeps a uniform number
// that rounds up to 1 from stepping past high.
int Draw(const ZoneRule& zone, float uniform) {
    const int span = zone.high - zone.low + 1;
    if (span <= 1) return zone.low;
    return zone.low + std::min(static_cast<int>(uniform * static_cast<float>(span)), span - 1);
}

const ZoneRule& ZoneOf(const GameRules& rules, const Combination& move) {
    // Static, so that the reference returned for an unknown zone stays valid.
    static const ZoneRule none;
    const auto zone = static_cast<std::size_t>(move.zone);
    return zone < rules.zones.size() ? rules.zones[zone] : none;
}

}  // namespace

// At least one rollout, otherwise no candidate would be simulated and the first would be taken.
PlannerPlayer::PlannerPlayer(std::uint64_t seed, int rollouts)
    : random(seed), rollouts(std::max(rollouts, 1)) {}

const Combination& PlannerPlayer::RolloutMove(const GameRules& rules, const GameState& state,
                                              const std::vector<Combination>& moves) {
    // Two passes: the first settles the zone, the second looks only at that zone's moves. The
    // result refers into moves, which must outlive it and not be empty.
    float bestRate = -1;
    int bestZone = -1;
    for (const Combination& move : moves) {
        const ZoneRule& zone = ZoneOf(rules, move);
        const float rate =
            RulesModel::MeanRoulette(zone) / static_cast<float>(std::max(zone.cost, 1));
        if (rate > bestRate) {
            bestRate = rate;
            bestZone = move.zone;
        }
    }
    const Combination* safest = nullptr;
    const Combination* mildest = nullptr;
    for (const Combination& move : moves) {
        if (move.zone != bestZone) continue;
        if (mildest == nullptr || move.irritation < mildest->irritation) mildest = &move;
        // Foretells the bar as RulesModel::Apply will set it. From 40, an irritation of 15 leads
        // to 55, which is costly if an area covers 50 to 60; an area merely passed over does not
        // count.
        const float anger =
            std::clamp(state.angerBar + static_cast<float>(move.irritation), 0.0f, rules.angerGoal);
        const bool costly = anger >= rules.angerGoal || state.angerAreas.Find(anger) >= 0;
        if (!costly && (safest == nullptr || move.irritation < safest->irritation)) {
            safest = &move;
        }
    }
    if (safest != nullptr) return *safest;
    return mildest != nullptr ? *mildest : moves.front();
}

// Half the goal in a lost game is worth 0.125, so eight such games weigh as much as one win.
float PlannerPlayer::Worth(const GameRules& rules, const GameState& state) {
    if (state.outcome == Outcome::Won) return 1;
    if (!(rules.scoreGoal > 0)) return 0;
    return 0.25f * std::clamp(state.score / rules.scoreGoal, 0.0f, 1.0f);
}

Combination PlannerPlayer::Choose(const GameView& view, const std::vector<Combination>& moves) {
    const std::vector<Combination> candidates = Distinct(moves);
    // The same draws for every candidate: one row of uniform numbers per simulated game.
    std::vector<float> draws(static_cast<std::size_t>(rollouts) * maxSimulatedMoves);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    // The whole table is filled though most games may end early, so the generator's use does not
    // depend on how they go.
    for (float& u : draws) u = uniform(random);

    const Combination* best = &candidates.front();
    float bestWorth = -std::numeric_limits<float>::infinity();
    for (const Combination& candidate : candidates) {
        float worth = 0;
        for (int game = 0; game < rollouts; ++game) {
            const float* row = &draws[static_cast<std::size_t>(game) * maxSimulatedMoves];
            GameState state = view.state;
            // Column 0 of the row belongs to the candidate; the later moves use the columns from 1
            // on.
            RulesModel::Apply(view.rules, state, candidate,
                              Draw(ZoneOf(view.rules, candidate), row[0]));
            for (int step = 1; step < maxSimulatedMoves && state.outcome == Outcome::Playing;
                 ++step) {
                // Picks from the full list of moves, which is taken to stay the same until the
                // simulated game ends.
                const Combination& move = RolloutMove(view.rules, state, moves);
                RulesModel::Apply(view.rules, state, move,
                                  Draw(ZoneOf(view.rules, move), row[step]));
            }
            worth += Worth(view.rules, state);
        }
        // The sums compare like means, since each candidate plays the same number of games; a tie
        // keeps the earlier candidate.
        if (worth > bestWorth) {
            bestWorth = worth;
            best = &candidate;
        }
    }
    return *best;
}

}  // namespace velmora
