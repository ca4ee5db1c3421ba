#pragma once
// The PNG of a balance run: one panel per episode, the win rate per level, one curve per
// player model with its 95 % interval drawn as a bar at every level.

#include <filesystem>
#include <string>

#include "autoplay/balance/BalanceTable.h"
#include "platform/core/Result.h"

namespace velmora {

// Draws the plot and writes it to file; a failure says why it could not be drawn or written,
// placed at the file when writing it failed.
Status WriteBalancePlot(const BalanceTable& table, int episodes, int levels, int games,
                        const std::filesystem::path& file);

}  // namespace velmora
