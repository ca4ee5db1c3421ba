#pragma once
// The intensity of a move. Its numeric value is the third digit of a combination key.

#include <cstdint>

namespace velmora {

enum class Power : std::int32_t { Easy = 0, Normal = 1, Hard = 2 };

}  // namespace velmora
