/*
 * Maps a model's name to a new player object.
 */
#include "autoplay/players/PlayerModels.h"

#include "autoplay/players/GreedyPlayer.h"
#include "autoplay/players/PlannerPlayer.h"
#include "autoplay/players/RandomPlayer.h"

namespace velmora {

const std::vector<std::string>& PlayerModelNames() {
    // These names must match the tests in MakePlayerModel, and BalanceTable::Warnings looks for
    // "random" and "planner" by the same spelling.
    static const std::vector<std::string> names = {"random", "greedy", "planner"};
    return names;
}

std::shared_ptr<PlayerModel> MakePlayerModel(std::string_view name, std::uint64_t seed) {
    if (name == "random") return std::make_shared<RandomPlayer>();
    if (name == "greedy") return std::make_shared<GreedyPlayer>();
    if (name == "planner") return std::make_shared<PlannerPlayer>(seed);
    return nullptr;
}

}  // namespace velmora
