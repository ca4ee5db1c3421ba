#pragma once
// The output picture of a video player: one object per player, kept for the player's life, so
// a raw image (or the renderer) can hold it once and read whatever the player shows now. Each
// new picture bumps serial(), so a renderer copies pixels to its texture only when they change.
//
// Ownership: shared; the player and whoever shows its picture hold it. After the player is
// gone the last picture stays readable.
//
// Threads: main thread only. A decoding backend publishes its pictures from the main thread
// (in its per-frame Advance), never from its worker.

#include <cstdint>

#include "platform/media/VideoFrame.h"

namespace velmora {

class VideoOutput {
public:
    // The picture shown now; valid until the next Publish or Clear.
    const VideoFrame& frame() const { return current; }
    // Increases with every Publish and Clear; 0 before the first.
    std::uint64_t serial() const { return count; }

    void Publish(VideoFrame frame);
    // Only the frame number and clip changed (a player without pixels): keeps the pixels.
    void PublishIndex(std::int64_t frameIndex, const std::string& clipName);
    // Back to nothing shown (the player lost its clip).
    void Clear();

private:
    VideoFrame current;
    std::uint64_t count = 0;
};

}  // namespace velmora
