#pragma once
// An audio backend without a sound device: a clip "plays" for its duration / pitch of real
// time and then stops (a looping clip goes on); every start, stop, pause, resume, natural end
// and pitch change of a sounding clip is written to the shared SimulatedAudioJournal. Feeds play
// until stopped; their samples are not read.
//
// Ownership and threads: as for every AudioBackend (main thread only). Keeps a reference to its
// source, which owns it.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/SimulatedAudioJournal.h"
#include "platform/media/AudioBackend.h"

namespace velmora {

class AudioSource;

class SimulatedAudioBackend : public AudioBackend {
public:
    explicit SimulatedAudioBackend(AudioSource& source);

    void Play(const AudioClipRef& clip, const AudioVoiceSettings& settings) override;
    void PlayFeed(const std::shared_ptr<AudioFeed>& feed,
                  const AudioVoiceSettings& settings) override;
    void PlayOneShot(const AudioClipRef& clip, float volumeScale,
                     const AudioVoiceSettings& settings) override;
    void Stop() override;
    void Pause() override;
    void UnPause() override;
    void Apply(const AudioVoiceSettings& settings) override;
    void Advance(double realSeconds) override;
    bool IsPlaying() const override { return playing && !paused; }
    bool IsPaused() const override { return playing && paused; }
    double Time() const override { return position; }
    void SetTime(double seconds) override;

    // One-shots still sounding, for tests.
    std::size_t OneShotsPlaying() const { return oneShotsLeft.size(); }
    // The settings in effect, for tests.
    const AudioVoiceSettings& Settings() const { return settings; }

private:
    void Note(AudioAction action, AudioPlayKind kind, const std::string& clipName);
    // The kind and name of the main sound, for the journal.
    AudioPlayKind MainKind() const;
    std::string MainName() const;

    AudioSource& source;
    AudioVoiceSettings settings;
    AudioClipRef clip;
    std::shared_ptr<AudioFeed> feed;
    bool playing = false;
    bool paused = false;
    double position = 0;               // seconds into the clip (of clip time)
    std::vector<double> oneShotsLeft;  // clip seconds each one-shot has left
};

}  // namespace velmora
