/*
 * Makes sound clips through factory functions that check their input first and answer bad input
 * with a log line and null. The functions that carry data fill a still mutable clip and then
 * return it as a pointer to const, so callers receive it complete. Tone generates its samples and
 * hands them to FromSamples, which derives the length from the sample count.
 */
#include "platform/media/AudioClip.h"

#include <cmath>
#include <numbers>

#include "platform/core/Log.h"

namespace velmora {

namespace {

bool ValidFacts(const std::string& name, double duration, int sampleRate, int channels) {
    if (name.empty()) {
        Log::Error("Audio clip without a name");
        return false;
    }
    // The finite test is needed because NaN is not <= 0 and infinity is positive.
    if (!std::isfinite(duration) || duration <= 0 || sampleRate < 1 || channels < 1) {
        Log::Error("Audio clip needs a positive duration, sample rate and channel count");
        return false;
    }
    return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, double duration, int sampleRate, int channels)
    : clipName(std::move(name)), seconds(duration), rate(sampleRate), channelCount(channels) {}

AudioClipRef AudioClip::Create(std::string name, double duration, int sampleRate, int channels) {
    if (!ValidFacts(name, duration, sampleRate, channels)) return nullptr;
    return std::make_shared<const AudioClip>(std::move(name), duration, sampleRate, channels);
}

AudioClipRef AudioClip::FromSamples(std::string name, std::vector<float> samples, int sampleRate,
                                    int channels) {
    // The channel test comes first because the remainder below would otherwise divide by zero.
    if (channels < 1 || samples.empty() ||
        samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Error("Audio clip samples must be a whole number of frames");
        return nullptr;
    }
    double frames = static_cast<double>(samples.size() / static_cast<std::size_t>(channels));
    // For example, 96000 samples in 2 channels are 48000 frames, 1 second at 48000 Hz. A rate
    // below 1 gives 0 here instead of a division by zero, and ValidFacts then refuses it.
    double duration = sampleRate > 0 ? frames / sampleRate : 0;
    if (!ValidFacts(name, duration, sampleRate, channels)) return nullptr;
    auto clip = std::make_shared<AudioClip>(std::move(name), duration, sampleRate, channels);
    clip->pcm = std::move(samples);
    return clip;
}

AudioClipRef AudioClip::FromBytes(std::string name, double duration, int sampleRate, int channels,
                                  std::span<const std::byte> bytes,
                                  std::shared_ptr<const void> bytesOwner) {
    if (bytes.empty()) {
        Log::Error("Audio clip without bytes");
        return nullptr;
    }
    if (!ValidFacts(name, duration, sampleRate, channels)) return nullptr;
    auto clip = std::make_shared<AudioClip>(std::move(name), duration, sampleRate, channels);
    // The span is only a view; the owner stored next to it keeps the memory alive as long as the
    // clip. The facts are not compared with the bytes.
    clip->encoded = bytes;
    clip->owner = std::move(bytesOwner);
    return clip;
}

AudioClipRef AudioClip::Tone(std::string name, double frequency, double duration, int sampleRate) {
    if (!std::isfinite(frequency) || frequency <= 0 || !std::isfinite(duration) || duration <= 0 ||
        sampleRate < 1) {
        Log::Error("Audio tone needs a positive frequency, duration and sample rate");
        return nullptr;
    }
    // Rounding up gives at least one frame: 0.00001 s at 48000 Hz is 0.48, so 1 frame. The clip's
    // duration then follows from that frame, not from the value asked for.
    auto frames = static_cast<std::size_t>(std::ceil(duration * sampleRate));
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // Computed from the index rather than summed step by step, so rounding errors do not build
        // up.
        double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate;
        samples[i] = static_cast<float>(0.5 * std::sin(phase));
    }
    return FromSamples(std::move(name), std::move(samples), sampleRate, 1);
}

// Gives 0 for a clip without decoded samples, even though its duration is positive.
std::int64_t AudioClip::sampleFrames() const {
    return static_cast<std::int64_t>(pcm.size() / static_cast<std::size_t>(channelCount));
}

}  // namespace velmora
