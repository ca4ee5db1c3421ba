/*
 * Holds a source's clip, feed and settings and forwards the playing to the one backend voice it
 * owns, chosen at construction. Setting changes go through ApplySettings, which sends the voice a
 * full copy with the group's volume multiplied in; starting a sound sends the same copy. The group
 * volumes and the list of live sources are shared by all sources, which is how one group change
 * reaches many voices.
 */
#include "platform/media/AudioSource.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace velmora {

namespace {

// A function-local static is built on first use, so it is ready even for a source made during
// static initialisation.
AudioSource::BackendFactory& InstalledFactory() {
    static AudioSource::BackendFactory factory;
    return factory;
}

// A value that is not a finite number keeps the old one: it is bad scene data, not a setting.
float Clamped(float value, float low, float high, float keep) {
    // With limits 0 and 1 and an old value of 0.4, 1.7 gives 1 while NaN gives 0.4.
    return std::isfinite(value) ? std::clamp(value, low, high) : keep;
}

// Indexed by the AudioGroup value, so a further group needs another entry here.
std::array<float, 2>& GroupVolumes() {
    static std::array<float, 2> volumes{1, 1};
    return volumes;
}

// Every live source, so that a group's new volume reaches the ones already playing.
std::vector<AudioSource*>& LiveSources() {
    static std::vector<AudioSource*> sources;
    return sources;
}

}  // namespace

void AudioSource::SetGroupVolume(AudioGroup group, float volume) {
    float& stored = GroupVolumes()[static_cast<std::size_t>(group)];
    // Stored before the loop, because ApplySettings reads it back through GroupVolume.
    stored = Clamped(volume, 0, 1, stored);
    for (AudioSource* source : LiveSources()) {
        if (source->soundGroup == group) source->ApplySettings();
    }
}

float AudioSource::GroupVolume(AudioGroup group) {
    return GroupVolumes()[static_cast<std::size_t>(group)];
}

// Scales a copy, so the source's own volume survives group changes: 0.5 in a group at 0.4 is heard
// at 0.2, and at 0.5 again once the group returns to 1.
AudioVoiceSettings AudioSource::Heard() const {
    AudioVoiceSettings heard = settings;
    heard.volume *= GroupVolume(soundGroup);
    return heard;
}

void AudioSource::SetGroup(AudioGroup group) {
    soundGroup = group;
    ApplySettings();
}

AudioSource::BackendFactory AudioSource::SetBackendFactory(BackendFactory factory) {
    return std::exchange(InstalledFactory(), std::move(factory));
}

AudioSource::AudioSource(DefaultMaker makeDefault) {
    const BackendFactory& factory = InstalledFactory();
    // The factory runs while voice is still null, so it may keep the reference but must not play
    // through the source yet.
    voice = factory ? factory(*this) : makeDefault(*this);
    assert(voice != nullptr && "an audio backend factory returned no backend");
    LiveSources().push_back(this);
}

AudioSource::~AudioSource() {
    auto& sources = LiveSources();
    // Without this, a later SetGroupVolume would follow a pointer to a destroyed source.
    sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
}

void AudioSource::SetClip(AudioClipRef clip) {
    // Compares pointers, so a different clip object with equal facts counts as a change.
    if (clip == currentClip) return;
    currentClip = std::move(clip);
    // A video's sound is not the clip: it goes on until the player or a Stop ends it.
    if (!currentFeed) voice->Stop();
}

void AudioSource::SetPitch(float value) {
    settings.pitch = Clamped(value, 0, 3, settings.pitch);
    ApplySettings();
}

void AudioSource::SetVolume(float value) {
    settings.volume = Clamped(value, 0, 1, settings.volume);
    ApplySettings();
}

void AudioSource::SetLoop(bool value) {
    settings.loop = value;
    ApplySettings();
}

void AudioSource::SetMute(bool value) {
    settings.mute = value;
    ApplySettings();
}

void AudioSource::Play() {
    if (currentFeed) {
        voice->PlayFeed(currentFeed, Heard());
    } else if (currentClip) {
        voice->Play(currentClip, Heard());
    }
}

void AudioSource::Stop() {
    voice->Stop();
}

void AudioSource::Pause() {
    voice->Pause();
}

void AudioSource::UnPause() {
    voice->UnPause();
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!clip) {
        Log::Error("AudioSource.PlayOneShot was given no clip");
        return;
    }
    voice->PlayOneShot(clip, Clamped(volumeScale, 0, 1, 1), Heard());
}

bool AudioSource::isPlaying() const {
    return voice->IsPlaying();
}

bool AudioSource::isPaused() const {
    return voice->IsPaused();
}

double AudioSource::time() const {
    return voice->Time();
}

void AudioSource::SetTime(double seconds) {
    voice->SetTime(seconds);
}

void AudioSource::SetFeed(std::shared_ptr<AudioFeed> feed) {
    if (feed == currentFeed) return;
    // The old sound ends before the swap, and nothing starts the new one: a Play must follow.
    voice->Stop();
    currentFeed = std::move(feed);
}

void AudioSource::OnFrame() {
    voice->Advance(Time::UnscaledDeltaTime());
}

// The clip and feed stay attached, but enabling the component again does not restart them; that
// takes another Play.
void AudioSource::OnDisable() {
    voice->Stop();
}

void AudioSource::OnDestroy() {
    voice->Stop();
}

void AudioSource::ApplySettings() {
    voice->Apply(Heard());
}

}  // namespace velmora
