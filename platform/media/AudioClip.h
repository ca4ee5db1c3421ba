#pragma once
// A sound clip: name, length and format, with either decoded samples (generated tones, sounds
// a backend decoded up front) or encoded bytes for a backend that decodes itself, or neither
// (a clip that only a simulated backend plays).
//
// Ownership: clips are shared (AudioClipRef) and never change once made. Samples are owned by
// the clip; encoded bytes are kept valid by bytesOwner(), as for video clips.
//
// Threads: a clip is immutable, so every call may be made from any thread (the mixer reads
// samples on the audio thread).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velmora {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr int DefaultSampleRate = 48000;

    // A clip known only by its facts. Bad facts (no name, a duration that is not a positive
    // finite number, a sample rate or channel count below 1) are logged; the result is null.
    static AudioClipRef Create(std::string name, double duration,
                               int sampleRate = DefaultSampleRate, int channels = 2);
    // A clip of decoded samples: interleaved floats in [-1, 1], channels per frame; the
    // duration follows from their number. No samples, or a count that is not a whole number
    // of frames, is logged; the result is null.
    static AudioClipRef FromSamples(std::string name, std::vector<float> samples, int sampleRate,
                                    int channels);
    // A clip of encoded bytes (a WAV or Ogg file) with its facts, kept valid by bytesOwner.
    static AudioClipRef FromBytes(std::string name, double duration, int sampleRate, int channels,
                                  std::span<const std::byte> bytes,
                                  std::shared_ptr<const void> bytesOwner);
    // A sine tone, for generated cues and tests.
    static AudioClipRef Tone(std::string name, double frequency, double duration,
                             int sampleRate = DefaultSampleRate);

    const std::string& name() const { return clipName; }
    double duration() const { return seconds; }
    int sampleRate() const { return rate; }
    int channels() const { return channelCount; }

    // Interleaved samples; empty unless made from samples.
    std::span<const float> samples() const { return pcm; }
    std::int64_t sampleFrames() const;
    // Encoded bytes; empty unless made from bytes.
    std::span<const std::byte> bytes() const { return encoded; }
    const std::shared_ptr<const void>& bytesOwner() const { return owner; }

    // Made through the functions above; public only for make_shared.
    AudioClip(std::string name, double duration, int sampleRate, int channels);

private:
    std::string clipName;
    double seconds;
    int rate;
    int channelCount;
    std::vector<float> pcm;
    std::span<const std::byte> encoded;
    std::shared_ptr<const void> owner;
};

}  // namespace velmora
