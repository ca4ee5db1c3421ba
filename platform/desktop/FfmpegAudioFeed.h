#pragma once
// The sound of a clip as the video backend plays it: 48 kHz stereo float samples on a
// timeline counted in sample frames from where playback started. The decoder places each
// decoded block at the timeline position its timestamp says: a gap before it is filled with
// silence, a part that overlaps sound already placed is dropped, so the sound keeps its place
// whatever order the container stores it in. The mixer's thread drains it from the front.
// When nobody drains it (no audio source attached) the oldest samples make room for new
// ones, so the decoder never waits for sound.
//
// Threads: Place, Restart and End on the decoding thread, Read on the mixer's; it locks itself.

#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <utility>

#include "platform/media/AudioFeed.h"

namespace velmora {

class FfmpegAudioFeed : public AudioFeed {
public:
    static constexpr int SampleRate = 48000;
    static constexpr int Channels = 2;
    // Two seconds of stereo: far more than the decoder places ahead of the pictures.
    static constexpr std::size_t CapacityFrames = 2 * SampleRate;
    // Blocks this close to where the sound placed so far ends follow on without a gap or a
    // cut: timestamps rounded to whole samples, and a resampler's output, wobble by a few.
    static constexpr std::int64_t ToleranceFrames = SampleRate / 500;

    explicit FfmpegAudioFeed(std::string clipName) : clipName(std::move(clipName)) {}

    const std::string& name() const override { return clipName; }
    std::size_t Read(std::span<float> out, int sampleRate, int channels) override;

    // Drops everything queued; the timeline starts again at frame `at` (sound placed before it
    // is dropped).
    void Restart(std::int64_t at);
    // Places interleaved stereo samples from timeline frame `at` on.
    void Place(std::int64_t at, std::span<const float> interleaved);
    // The timeline frame after the last one placed.
    std::int64_t End() const;

private:
    void TrimToCapacity();

    std::string clipName;
    mutable std::mutex mutex;
    std::deque<float> samples;
    std::int64_t end = 0;
};

}  // namespace velmora
