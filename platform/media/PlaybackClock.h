#pragma once
// The playback position every video backend keeps on the main thread, in frames: one rule for
// advancing it, wrapping a looping clip and stopping at the end, so that a desktop run shows
// the same frames, ends and loop points as a headless one.

#include <cstdint>

namespace velmora {

struct PlaybackStep {
    int loopPoints = 0;  // ends of the clip passed: wraps of a looping clip, or its one end
    bool ended = false;  // a clip that does not loop reached its end (position = frame count)
};

// Moves position on by seconds of playback at frameRate x speed.
PlaybackStep AdvancePosition(double& position, double seconds, double frameRate, float speed,
                             std::int64_t frameCount, bool looping);

// The frame shown at position: its whole part, never past the frame count.
std::int64_t FrameAt(double position, std::int64_t frameCount);

}  // namespace velmora
