/*
 * Turns one whole-move decision into three successive index answers: ChooseTool stores the plan,
 * and ChooseZone and ChoosePower only read it, so they must follow ChooseTool within the same
 * move.
 */
#include "autoplay/players/WholeMovePlayer.h"

#include <algorithm>

namespace velmora {

namespace {

// A missing value gives 0, just like a match at the front: in {4, 7}, 7 gives 1, but 4 and 9 both
// give 0.
template <class T>
std::size_t IndexOf(const std::vector<T>& list, const T& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    return found != list.end() ? static_cast<std::size_t>(found - list.begin()) : 0;
}

}  // namespace

std::vector<Combination> WholeMovePlayer::Playable(const GameRules& rules,
                                                   const std::vector<int>& tools) {
    std::vector<Combination> moves;
    for (const Combination& c : rules.combinations) {
        if (std::find(tools.begin(), tools.end(), c.tool) != tools.end()) moves.push_back(c);
    }
    return moves;
}

std::size_t WholeMovePlayer::ChooseTool(const GameView& view, const std::vector<int>& tools,
                                        std::mt19937_64&) {
    const std::vector<Combination> moves = Playable(view.rules, tools);
    // Cleared before the early return, so that with no playable move the later steps cannot follow
    // the previous move's plan.
    planned.reset();
    if (moves.empty()) return 0;
    planned = Choose(view, moves);
    return IndexOf(tools, planned->tool);
}

std::size_t WholeMovePlayer::ChooseZone(const GameView&, int tool, const std::vector<int>& zones,
                                        std::mt19937_64&) {
    if (!planned || planned->tool != tool) return 0;
    return IndexOf(zones, planned->zone);
}

std::size_t WholeMovePlayer::ChoosePower(const GameView&, int tool, int zone,
                                         const std::vector<Power>& powers, std::mt19937_64&) {
    // The planned intensity belongs to one tool and zone together, so a mismatch in either drops
    // it.
    if (!planned || planned->tool != tool || planned->zone != zone) return 0;
    return IndexOf(powers, planned->power);
}

}  // namespace velmora
