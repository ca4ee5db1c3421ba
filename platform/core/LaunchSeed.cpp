#include "platform/core/LaunchSeed.h"

#include <chrono>
#include <random>

namespace velmora {

std::uint64_t LaunchSeed(std::optional<std::uint64_t> asked) {
    if (asked) return *asked;
    // The system's entropy, mixed with the clock in case a library's device is deterministic.
    std::random_device device;
    const std::uint64_t drawn = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return drawn ^ (ticks * 0x9E3779B97F4A7C15ull);
}

}  // namespace velmora
