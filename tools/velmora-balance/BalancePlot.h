#pragma once
// The PNG of a balance run: one panel per episode, the win rate per level, one curve per
// player model with its 95 % interval drawn as a bar at every level.

#include <filesystem>
#include <string>

#include "autoplay/balance/BalanceTable.h"

namespace velmora {

// Returns an empty text on success, or why the plot could not be written.
std::string WriteBalancePlot(const BalanceTable& table, int episodes, int levels, int games,
                             const std::filesystem::path& file);

}  // namespace velmora
