#include "platform/media/AudioSource.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace velmora {

namespace {

AudioSource::BackendFactory& InstalledFactory() {
    static AudioSource::BackendFactory factory;
    return factory;
}

// A value that is not a finite number keeps the old one: it is bad scene data, not a setting.
float Clamped(float value, float low, float high, float keep) {
    return std::isfinite(value) ? std::clamp(value, low, high) : keep;
}

}  // namespace

AudioSource::BackendFactory AudioSource::SetBackendFactory(BackendFactory factory) {
    return std::exchange(InstalledFactory(), std::move(factory));
}

AudioSource::AudioSource(DefaultMaker makeDefault) {
    const BackendFactory& factory = InstalledFactory();
    voice = factory ? factory(*this) : makeDefault(*this);
    assert(voice != nullptr && "an audio backend factory returned no backend");
}

AudioSource::~AudioSource() = default;

void AudioSource::SetClip(AudioClipRef clip) {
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
        voice->PlayFeed(currentFeed, settings);
    } else if (currentClip) {
        voice->Play(currentClip, settings);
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
    voice->PlayOneShot(clip, Clamped(volumeScale, 0, 1, 1), settings);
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
    voice->Stop();
    currentFeed = std::move(feed);
}

void AudioSource::OnFrame() {
    voice->Advance(Time::UnscaledDeltaTime());
}

void AudioSource::OnDisable() {
    voice->Stop();
}

void AudioSource::OnDestroy() {
    voice->Stop();
}

void AudioSource::ApplySettings() {
    voice->Apply(settings);
}

}  // namespace velmora
