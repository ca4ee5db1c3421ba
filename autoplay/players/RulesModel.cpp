/*
 * Replays the effect of one move on a GameState, so that the greedy and planner models can look
 * ahead. Apply pays the stamina, moves score and bars, then settles a win, multiplier changes and
 * a loss in that order, using AreaList to find and use up areas.
 */
#include "autoplay/players/RulesModel.h"

#include <algorithm>
#include <cmath>

namespace velmora {

void AreaList::Add(const HatchedArea& area) {
    // Areas beyond the capacity are dropped.
    if (count < capacity) areas[count++] = area;
}

int AreaList::Find(float value) const {
    for (std::size_t i = 0; i < count; ++i) {
        if (value >= areas[i].start && value <= areas[i].end) return static_cast<int>(i);
    }
    return -1;
}

void AreaList::Remove(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) return;
    // Closing the gap keeps the order, and Find returns the first match.
    for (std::size_t i = static_cast<std::size_t>(index); i + 1 < count; ++i) {
        areas[i] = areas[i + 1];
    }
    --count;
}

const Combination* GameRules::Find(int tool, int zone, Power power) const {
    for (const Combination& c : combinations) {
        if (c.tool == tool && c.zone == zone && c.power == power) return &c;
    }
    return nullptr;
}

int RulesModel::Points(int roulette, float multiplier) {
    return static_cast<int>(std::round(static_cast<float>(roulette) * multiplier));
}

float RulesModel::MeanRoulette(const ZoneRule& zone) {
    return 0.5f * static_cast<float>(zone.low + zone.high);
}

namespace {

float ChangedMultiplier(float multiplier, float change) {
    return std::clamp(multiplier + change, 0.0f, RulesModel::maxMultiplier);
}

}  // namespace

int RulesModel::Apply(const GameRules& rules, GameState& state, const Combination& move,
                      int roulette) {
    if (state.outcome != Outcome::Playing) return 0;
    const std::size_t zone = static_cast<std::size_t>(move.zone);
    const int cost = zone < rules.zones.size() ? rules.zones[zone].cost : 0;
    state.lives -= static_cast<float>(cost);

    // The bar moves by the unrounded product, the score by whole points: 5 at multiplier 1.5 adds
    // 7.5 to the bar and 8 to the score.
    const float product = static_cast<float>(roulette) * state.multiplier;
    const int points = Points(roulette, state.multiplier);
    state.score += static_cast<float>(points);
    state.scoreBar = std::clamp(state.scoreBar + product, 0.0f, rules.scoreGoal);
    state.anger =
        std::clamp(state.angerBar + static_cast<float>(move.irritation), 0.0f, rules.angerGoal);
    state.angerBar = state.anger;

    // Tested before the losses, so a move that reaches the goal with the last stamina still wins.
    if (state.score >= rules.scoreGoal) {
        state.outcome = Outcome::Won;
        return points;
    }
    if (state.angerBar >= rules.angerGoal) {
        state.multiplier = ChangedMultiplier(state.multiplier, fullIrritationPenalty);
        // Only the bar is emptied; state.anger keeps the value reached, which the area test below
        // needs.
        state.angerBar = 0;
    }
    if (const int hit = state.scoreAreas.Find(state.scoreBar); hit >= 0) {
        state.multiplier = ChangedMultiplier(state.multiplier, state.scoreAreas.areas[hit].change);
        state.scoreAreas.Remove(hit);
    }
    if (const int hit = state.angerAreas.Find(state.anger); hit >= 0) {
        state.multiplier = ChangedMultiplier(state.multiplier, state.angerAreas.areas[hit].change);
        state.angerAreas.Remove(hit);
    }
    // When stamina and multiplier run out together, stamina decides the outcome.
    if (state.lives <= 0) {
        state.outcome = Outcome::OutOfStamina;
    } else if (state.multiplier <= 0) {
        state.outcome = Outcome::OutOfSensitivity;
    }
    return points;
}

}  // namespace velmora
