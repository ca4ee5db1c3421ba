#pragma once
// How a game ended. The values index the final window's texts and pictures.

#include <cstdint>

namespace velmora {

enum class GameResultType : std::int32_t {
    DefeatLives = 0,
    DefeatTimer = 1,
    DefeatSens = 2,
    Win = 3,
    WinHard = 4,
};

}  // namespace velmora
