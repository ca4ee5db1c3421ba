/*
 * Answers the three steps of a move with PickIndex on the length of the offered list, ignoring the
 * view and the earlier choices; an empty list yields 0 without a draw.
 */
#include "autoplay/players/RandomPlayer.h"

namespace velmora {

std::size_t RandomPlayer::ChooseTool(const GameView&, const std::vector<int>& tools,
                                     std::mt19937_64& random) {
    return PickIndex(random, tools.size());
}

std::size_t RandomPlayer::ChooseZone(const GameView&, int, const std::vector<int>& zones,
                                     std::mt19937_64& random) {
    return PickIndex(random, zones.size());
}

std::size_t RandomPlayer::ChoosePower(const GameView&, int, int, const std::vector<Power>& powers,
                                      std::mt19937_64& random) {
    return PickIndex(random, powers.size());
}

}  // namespace velmora
