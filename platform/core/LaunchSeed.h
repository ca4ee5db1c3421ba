#pragma once
// The seed of a launch's random numbers: the one asked for on the command line, or a fresh one,
// so that every launch in a window plays differently (its own background clip, its own first
// roulette number) while the log keeps the seed to replay a game with.

#include <cstdint>
#include <optional>

namespace velmora {

std::uint64_t LaunchSeed(std::optional<std::uint64_t> asked);

}  // namespace velmora
