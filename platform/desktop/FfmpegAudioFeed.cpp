/*
 * Queues interleaved stereo samples between a side that places blocks on a timeline counted in
 * frames and a side that reads them from the front. The end position belongs to the last queued
 * frame, so placing and restarting move it while reading does not; one mutex guards both.
 */
#include "platform/desktop/FfmpegAudioFeed.h"

#include <algorithm>

namespace velmora {

// The sample rate is ignored: frames leave at the rate they came in. When the queue runs short,
// fewer frames are returned and the rest of the buffer is left untouched.
std::size_t FfmpegAudioFeed::Read(std::span<float> out, int /*sampleRate*/, int channels) {
    if (channels < 1) return 0;
    std::lock_guard lock(mutex);
    std::size_t wanted = out.size() / static_cast<std::size_t>(channels);
    std::size_t frames = std::min(wanted, samples.size() / Channels);
    for (std::size_t i = 0; i < frames; ++i) {
        float left = samples.front();
        samples.pop_front();
        float right = samples.front();
        samples.pop_front();
        float* frame = out.data() + i * static_cast<std::size_t>(channels);
        if (channels == 1) {
            frame[0] = 0.5f * (left + right);
        } else {
            frame[0] = left;
            frame[1] = right;
            for (int c = 2; c < channels; ++c) frame[c] = 0;
        }
    }
    return frames;
}

void FfmpegAudioFeed::Restart(std::int64_t at) {
    std::lock_guard lock(mutex);
    samples.clear();
    end = at;
}

void FfmpegAudioFeed::Place(std::int64_t at, std::span<const float> interleaved) {
    std::lock_guard lock(mutex);
    auto frames = static_cast<std::int64_t>(interleaved.size() / Channels);
    if (frames == 0) return;
    if (at > end + ToleranceFrames) {
        // Silence up to the block, at most a feed's worth: a timestamp far ahead (a damaged
        // clip) moves the timeline on without filling memory with zeros.
        const std::int64_t gap = std::min<std::int64_t>(at - end, CapacityFrames);
        samples.insert(samples.end(), static_cast<std::size_t>(gap) * Channels, 0.0f);
        end = at;
    } else if (at < end - ToleranceFrames) {
        // Drops the part already covered. If the end is 48,000 and 9,600 frames arrive at 43,200,
        // beyond the tolerance, 4,800 are cut and the end becomes 52,800. A block wholly in the
        // past adds nothing.
        const std::int64_t overlap = std::min(end - at, frames);
        interleaved = interleaved.subspan(static_cast<std::size_t>(overlap) * Channels);
        frames -= overlap;
    }
    samples.insert(samples.end(), interleaved.begin(), interleaved.end());
    end += frames;
    TrimToCapacity();
}

std::int64_t FfmpegAudioFeed::End() const {
    std::lock_guard lock(mutex);
    return end;
}

void FfmpegAudioFeed::TrimToCapacity() {
    const std::size_t capacity = CapacityFrames * Channels;
    if (samples.size() <= capacity) return;
    auto excess = static_cast<std::ptrdiff_t>(samples.size() - capacity);
    // The oldest samples go first, and the end position stays right because only the front is cut.
    samples.erase(samples.begin(), samples.begin() + excess);
}

}  // namespace velmora
