/*
 * Turns elapsed seconds into a position that may be fractional, and that position into a whole
 * frame number; the position belongs to the caller, so nothing is kept between calls.
 */
#include "platform/media/PlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace velmora {

PlaybackStep AdvancePosition(double& position, double seconds, double frameRate, float speed,
                             std::int64_t frameCount, bool looping) {
    PlaybackStep step;
    // Written as a negation so that NaN seconds also leave the position alone.
    if (!(seconds > 0)) return step;
    position += seconds * frameRate * speed;
    const auto count = static_cast<double>(frameCount);
    if (position < count) return step;
    if (looping && count > 0) {
        // A long frame may pass the end several times; each pass is a loop point.
        double wraps = std::floor(position / count);
        step.loopPoints = static_cast<int>(std::min(wraps, 1e6));
        // With 100 frames, position 250 counts two wraps and goes on from 50.
        position -= wraps * count;
        return step;
    }
    position = count;
    step.loopPoints = 1;
    step.ended = true;
    return step;
}

std::int64_t FrameAt(double position, std::int64_t frameCount) {
    return std::min(static_cast<std::int64_t>(std::floor(position)), frameCount);
}

}  // namespace velmora
