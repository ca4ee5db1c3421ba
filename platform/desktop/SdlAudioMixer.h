#pragma once
// The desktop sound: one SDL2 audio device (48 kHz, stereo, float) and a small mixer of our
// own. Each AudioSource gets a voice of the mixer (through Factory()); the device's thread
// mixes every voice's main sound (a clip's samples, or a video's feed) and its one-shots, at
// the voice's pitch (by linear interpolation) and volume. With SDL_AUDIODRIVER=dummy the device
// is silent but runs on the same clock, so tests hear nothing and still play.
//
// A clip with samples is heard; a clip of WAV bytes is decoded once, when it first plays; a
// clip known only by its facts (or of bytes that are not WAV) plays silently for its length.
//
// Ownership: the mixer owns the device; voices share the mixing state with it, so a voice may
// outlive the mixer (it then plays into nothing). Close the mixer before SDL_Quit.
//
// Threads: the mixer's calls and every voice call on the main thread; the mix runs on SDL's
// audio thread; one lock guards what they share. Mix() may be called directly (no device) to
// pull sound in tests.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Result.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/AudioSource.h"

namespace velmora {

class SdlAudioMixer {
public:
    static constexpr int SampleRate = 48000;
    static constexpr int Channels = 2;

    // Opens the default output device and starts it.
    static Result<std::unique_ptr<SdlAudioMixer>> Open();
    // A mixer without a device: sound is made only when Mix() is called.
    static std::unique_ptr<SdlAudioMixer> Detached();
    ~SdlAudioMixer();
    SdlAudioMixer(const SdlAudioMixer&) = delete;
    SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;

    // A voice of this mixer, for AudioSource::SetBackendFactory.
    std::unique_ptr<AudioBackend> MakeVoice();
    AudioSource::BackendFactory Factory();

    // The samples of a WAV file (any format SDL reads), as float with the file's channel
    // count, at sampleRate (0: the file's own rate); the duration follows from the samples.
    // Fails with the reason (SDL's, or a header naming no usable rate or channel count).
    static Result<AudioClipRef> DecodeWav(std::string name, std::span<const std::byte> bytes,
                                          int sampleRate = 0);

    // Mixes the next out.size() / Channels frames of every voice into out (overwriting it).
    void Mix(std::span<float> out);
    bool HasDevice() const { return device != 0; }

    // Stops the device (every voice stands still where it is, nothing is lost) or starts it
    // again: the game's pause while its window is away. No effect without a device.
    void SetPaused(bool paused);
    bool paused() const;

    struct Core;

private:
    SdlAudioMixer();

    std::shared_ptr<Core> core;
    std::uint32_t device = 0;
    bool audioInitialised = false;
};

}  // namespace velmora
