#pragma once
// What an AudioSource drives: one voice of a mixer. The desktop backend is a voice of the SDL
// mixer; the simulated one (platform/headless) only keeps time and a journal of what played.
//
// Ownership: each AudioSource owns its backend (made by the factory installed with
// AudioSource::SetBackendFactory) and outlives it; the backend may keep a reference to its
// source. Clips and feeds passed in are shared; the backend holds them while it plays them.
//
// State: the calls act at once, so IsPlaying() and Time() read the new state right after any
// call. IsPlaying() concerns the main sound (clip or feed), never one-shots.
//
// Threads: main thread only. A backend whose mixer runs on an audio thread hands work to it.

#include <memory>

#include "platform/media/AudioClip.h"
#include "platform/media/AudioFeed.h"

namespace velmora {

struct AudioVoiceSettings {
    float pitch = 1;   // playback rate: 1 normal, 0.5 an octave down and twice as long
    float volume = 1;  // 0 to 1
    bool loop = false;
    bool mute = false;  // plays on silently: time still advances

    bool operator==(const AudioVoiceSettings&) const = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts clip from its beginning as the main sound, replacing the main sound.
    virtual void Play(const AudioClipRef& clip, const AudioVoiceSettings& settings) = 0;
    // Starts playing a feed as the main sound, replacing the main sound. A feed has no end of
    // its own: it plays until stopped.
    virtual void PlayFeed(const std::shared_ptr<AudioFeed>& feed,
                          const AudioVoiceSettings& settings) = 0;
    // Plays clip once over the main sound (volume × volumeScale); it ends on its own.
    virtual void PlayOneShot(const AudioClipRef& clip, float volumeScale,
                             const AudioVoiceSettings& settings) = 0;
    // Ends the main sound and every one-shot.
    virtual void Stop() = 0;
    // Holds the main sound where it is; UnPause goes on from there. Both do nothing when
    // nothing fits.
    virtual void Pause() = 0;
    virtual void UnPause() = 0;
    // New settings for what is playing now (a pitch change shortens or lengthens the rest).
    virtual void Apply(const AudioVoiceSettings& settings) = 0;

    // Once per engine frame, with the frame's real (unscaled) seconds: sound plays on while
    // the game is paused.
    virtual void Advance(double realSeconds) = 0;

    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    // Seconds into the main clip (0 with none; a feed reports the time it has played).
    virtual double Time() const = 0;
    // Moves within the main clip; clamped to [0, its duration].
    virtual void SetTime(double seconds) = 0;
};

class AudioSource;

// The backend the simulated (headless) audio provides when the app installs none. Defined in
// platform/headless.
std::unique_ptr<AudioBackend> MakeDefaultAudioBackend(AudioSource& source);

}  // namespace velmora
