#pragma once
// Reads how many video frames an MP4 clip's own index lists, straight from its bytes in memory
// (only the container's header is read: no decoding). The package opener compares it with the
// manifest's frame count, which the game's players go by.
//
// Threads: any.

#include <cstdint>
#include <optional>
#include <span>

namespace velmora::ClipIndex {

// The frame count of the first video stream's index; none when the bytes are not an MP4 clip
// with an indexed video stream.
std::optional<std::int64_t> VideoFrames(std::span<const std::uint8_t> bytes);

}  // namespace velmora::ClipIndex
