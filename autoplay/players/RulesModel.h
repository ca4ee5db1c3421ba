#pragma once
// The game's rules as a player model plays them in its head: the tables of a game (zone
// ranges and stamina costs, the irritation of every combination, the two goals) and the state
// the screen shows (stamina, score, both bars, the multiplier, the hatched areas left), and
// what one move does to that state once the roulette has settled on a number.
//
// It follows the game's own arithmetic step by step, in single precision as the game computes
// it: the drawn number times the multiplier goes onto the laughter bar unrounded and into the
// score rounded; the irritation bar starts from where the last move left it; after a move
// that does not win, a full irritation bar costs 0.3 of the multiplier and empties, then the
// first laughter area holding the bar's value and the first irritation area holding the
// irritation raise or lower the multiplier and leave their bars. A move whose stamina ends at
// or below 0 loses, as does a multiplier of 0.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "gameplay/Power.h"

namespace velmora {

struct ZoneRule {
    int low = 0;   // the roulette's lowest number on this zone
    int high = 0;  // and its highest
    int cost = 0;  // stamina a move on the zone takes
};

// One move the rules know: a tool, a zone, an intensity and the irritation it adds.
struct Combination {
    int tool = 0;
    int zone = 0;
    Power power = Power::Easy;
    int irritation = 0;
};

struct HatchedArea {
    float start = 0;  // bar units, both ends inclusive
    float end = 0;
    float change = 0;  // added to the multiplier when hit
};

// The areas left on one bar, in order along it. A bar holds at most six areas.
struct AreaList {
    static constexpr std::size_t capacity = 6;
    std::array<HatchedArea, capacity> areas{};
    std::size_t count = 0;

    void Add(const HatchedArea& area);
    // Index of the first area holding value, or -1.
    int Find(float value) const;
    void Remove(int index);
};

struct GameRules {
    float scoreGoal = 0;
    float angerGoal = 0;
    float startLives = 0;
    std::vector<ZoneRule> zones;  // by zone id
    std::vector<Combination> combinations;

    // The combination of a move, or null when the rules do not hold it.
    const Combination* Find(int tool, int zone, Power power) const;
};

enum class Outcome { Playing, Won, OutOfStamina, OutOfSensitivity };

struct GameState {
    float lives = 0;
    // The score as the result check reads it: the whole points of every move, summed.
    float score = 0;
    // The laughter bar: the unrounded products, held within 0 and the goal.
    float scoreBar = 0;
    // The irritation bar as the next move starts from it (emptied after it filled).
    float angerBar = 0;
    // The irritation the last move reached, as the irritation areas read it.
    float anger = 0;
    float multiplier = 1;
    AreaList scoreAreas;
    AreaList angerAreas;
    Outcome outcome = Outcome::Playing;
};

class RulesModel {
public:
    static constexpr float maxMultiplier = 3.0f;
    static constexpr float fullIrritationPenalty = -0.3f;

    // The points the counter shows for a drawn number: the single-precision product, halves
    // away from zero.
    static int Points(int roulette, float multiplier);
    // Plays one move on state; returns its points. A state already decided is left as it is
    // (0 points).
    static int Apply(const GameRules& rules, GameState& state, const Combination& move,
                     int roulette);
    // The mean number the roulette settles on for a zone, taking every number of its range as
    // equally likely.
    static float MeanRoulette(const ZoneRule& zone);
};

}  // namespace velmora
