#pragma once
// The player models by name, as velmora-balance and the headless autoplay choose them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/players/PlayerModel.h"

namespace velmora {

// The models known, by name: "random", "greedy", "planner".
const std::vector<std::string>& PlayerModelNames();
// A new model of that name, its own draws (if any) seeded with seed; null for an unknown name.
std::shared_ptr<PlayerModel> MakePlayerModel(std::string_view name, std::uint64_t seed);

}  // namespace velmora
