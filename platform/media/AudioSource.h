#pragma once
// AudioSource: the scene component that plays sounds. It holds the clip and the voice settings
// (pitch, volume, loop, mute) and hands the playing to an AudioBackend, made by the factory the
// app installs at start-up (SetBackendFactory); until then every source gets the simulated
// backend of platform/headless, so tests and headless runs need no set-up.
//
// A video player routes its sound to a source (VideoPlayer::SetTargetAudioSource): the player
// attaches its feed and plays, pauses and stops the source along with the video. While a feed
// is attached, Play() plays the feed instead of the clip, and Stop() silences the video's
// sound until the next Play().
//
// Sound follows real time: it plays on while the game's time scale is 0, like the real-time
// waits. Hiding the object or disabling the component stops the sound.
//
// Every source belongs to a group, the sound effects or the music, and plays at its own volume
// times its group's (the player's two volume settings); a change of a group's volume reaches
// the sources already playing.
//
// Threads: main thread only (like every component).

#include <array>
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioFeed.h"

namespace velmora {

enum class AudioGroup { Effects, Music };

class AudioSource : public Component {
public:
    using BackendFactory = std::function<std::unique_ptr<AudioBackend>(AudioSource&)>;

    // Makes factory the one every later source uses and returns the one it replaces; an empty
    // factory means the simulated default. Sources made earlier keep their backend.
    static BackendFactory SetBackendFactory(BackendFactory factory);

    // The volume of every source of group, clamped to [0, 1]; 1 until set.
    static void SetGroupVolume(AudioGroup group, float volume);
    static float GroupVolume(AudioGroup group);

    // NOTE: inline on purpose: the default backend lives in a library linked after this
    // one, so the code that makes a source is what pulls it in.
    AudioSource() : AudioSource(&MakeDefaultAudioBackend) {}
    ~AudioSource() override;

    // Changing the clip stops the main sound (removing it silences the source); the same clip
    // again changes nothing. While a video's feed is attached the feed plays on.
    const AudioClipRef& clip() const { return currentClip; }
    void SetClip(AudioClipRef clip);

    // Playback rate, clamped to [0, 3]: 0.5 plays an octave down and twice as long; 0 holds.
    float pitch() const { return settings.pitch; }
    void SetPitch(float pitch);
    // Clamped to [0, 1].
    float volume() const { return settings.volume; }
    void SetVolume(float volume);
    bool loop() const { return settings.loop; }
    void SetLoop(bool loop);
    bool mute() const { return settings.mute; }
    void SetMute(bool mute);
    // Effects unless set.
    AudioGroup group() const { return soundGroup; }
    void SetGroup(AudioGroup group);

    // Plays the feed if one is attached, else the clip from its start (restarting it if it was
    // playing or paused). Without either it does nothing.
    void Play();
    // Ends the main sound and the one-shots.
    void Stop();
    // Holds the main sound; UnPause goes on from where it was.
    void Pause();
    void UnPause();
    // Plays clip once over whatever plays, at volume × volumeScale (clamped to [0, 1]); the
    // clip property is not changed. A null clip is bad data: logged, nothing played.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1);

    // Whether the main sound is playing (not paused, not ended). One-shots do not count.
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip.
    double time() const;
    void SetTime(double seconds);

    // For video players: the feed to play instead of the clip, or null to go back to the
    // clip. Attaching or removing a feed stops what the source played.
    void SetFeed(std::shared_ptr<AudioFeed> feed);
    const std::shared_ptr<AudioFeed>& feed() const { return currentFeed; }

    // For platform code (a desktop video backend reaching its mixer voice).
    AudioBackend& backend() { return *voice; }

protected:
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using DefaultMaker = std::unique_ptr<AudioBackend> (*)(AudioSource&);
    explicit AudioSource(DefaultMaker makeDefault);
    void ApplySettings();
    // The settings as the voice plays them: the volume times the group's.
    AudioVoiceSettings Heard() const;

    AudioVoiceSettings settings;
    AudioGroup soundGroup = AudioGroup::Effects;
    AudioClipRef currentClip;
    std::shared_ptr<AudioFeed> currentFeed;
    std::unique_ptr<AudioBackend> voice;
};

}  // namespace velmora
