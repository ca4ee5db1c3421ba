#pragma once
// One game of a balance run: a level played headless from a fresh saved state by one player
// model, through the real game scene and its tap path, reduced to the figures the table keeps.

#include <cstdint>
#include <string>

#include "autoplay/balance/BalanceTable.h"

namespace velmora {

struct BalanceGameRequest {
    int episode = 1;
    int level = 1;
    int model = 0;  // the index reported back
    std::string modelName = "random";
    std::uint64_t seed = 1;
    // A whole game takes well under 20,000 frames; one that has not ended by this counts as
    // stuck.
    std::int64_t frameLimit = 60'000;
};

// Installs a fresh in-memory preference store for the game and puts the previous one back.
BalanceGame PlayBalanceGame(const BalanceGameRequest& request);

}  // namespace velmora
