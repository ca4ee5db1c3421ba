/*
 * Keeps one main sound, a clip or a feed, and beside it a list of one-shots, and moves them on
 * only when Advance is called. The calls that start, stop or change a sound update this state and
 * report through Note. Note takes the pitch from the stored settings, so new settings are stored
 * before it is called.
 */
#include "platform/headless/SimulatedAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/media/AudioSource.h"

namespace velmora {

std::unique_ptr<AudioBackend> MakeDefaultAudioBackend(AudioSource& source) {
    return std::make_unique<SimulatedAudioBackend>(source);
}

SimulatedAudioBackend::SimulatedAudioBackend(AudioSource& owner) : source(owner) {}

// Starting a clip drops the feed, and PlayFeed drops the clip, so at most one of them is set;
// Advance and MainKind rely on that. A null clip silences the main sound without a record.
// One-shots already sounding go on.
void SimulatedAudioBackend::Play(const AudioClipRef& newClip,
                                 const AudioVoiceSettings& newSettings) {
    settings = newSettings;
    feed.reset();
    clip = newClip;
    playing = clip != nullptr;
    paused = false;
    position = 0;
    if (playing) Note(AudioAction::Play, AudioPlayKind::Clip, clip->name());
}

void SimulatedAudioBackend::PlayFeed(const std::shared_ptr<AudioFeed>& newFeed,
                                     const AudioVoiceSettings& newSettings) {
    settings = newSettings;
    clip.reset();
    feed = newFeed;
    playing = feed != nullptr;
    paused = false;
    position = 0;
    if (playing) Note(AudioAction::Play, AudioPlayKind::Feed, feed->name());
}

void SimulatedAudioBackend::PlayOneShot(const AudioClipRef& shot, float /*volumeScale*/,
                                        const AudioVoiceSettings& newSettings) {
    if (!shot) return;
    // These settings replace the main sound's too: one pitch serves everything on this source.
    settings = newSettings;
    oneShotsLeft.push_back(shot->duration());
    Note(AudioAction::Play, AudioPlayKind::OneShot, shot->name());
}

void SimulatedAudioBackend::Stop() {
    // A stop of silence is not worth a line: cues stop sources that may be quiet already.
    if (playing || !oneShotsLeft.empty()) Note(AudioAction::Stop, MainKind(), MainName());
    // The clip or feed itself stays set, so later records can still name it.
    playing = false;
    paused = false;
    position = 0;
    oneShotsLeft.clear();
}

void SimulatedAudioBackend::Pause() {
    // One-shots are not held by a pause: Advance counts them down before it looks at the paused
    // flag.
    if (!playing || paused) return;
    paused = true;
    Note(AudioAction::Pause, MainKind(), MainName());
}

void SimulatedAudioBackend::UnPause() {
    if (!playing || !paused) return;
    paused = false;
    Note(AudioAction::UnPause, MainKind(), MainName());
}

void SimulatedAudioBackend::Apply(const AudioVoiceSettings& newSettings) {
    // A pitch change matters to the journal only while something sounds: cues set the pitch
    // just before they play, and the play records it.
    bool pitchChanged = newSettings.pitch != settings.pitch;
    bool sounding = playing || !oneShotsLeft.empty();
    settings = newSettings;
    if (pitchChanged && sounding) Note(AudioAction::Pitch, MainKind(), MainName());
}

void SimulatedAudioBackend::Advance(double realSeconds) {
    // Written as a negation so that NaN is turned away as well.
    if (!(realSeconds > 0)) return;
    // At pitch 2 a real second uses up two clip seconds, so a 3-second clip lasts 1.5 seconds.
    double clipSeconds = realSeconds * settings.pitch;
    for (double& left : oneShotsLeft) left -= clipSeconds;
    std::erase_if(oneShotsLeft, [](double left) { return left <= 0; });

    if (!playing || paused) return;
    if (feed) {
        // A feed has no length: it plays on at the rate it is pulled.
        position += realSeconds;
        return;
    }
    position += clipSeconds;
    double length = clip->duration();
    if (position < length) return;
    if (settings.loop) {
        // Keeps the overshoot: a 2-second clip that reaches 2.5 goes on from 0.5. A wrap writes no
        // record.
        position = std::fmod(position, length);
        return;
    }
    playing = false;
    position = 0;
    Note(AudioAction::End, AudioPlayKind::Clip, clip->name());
}

void SimulatedAudioBackend::SetTime(double seconds) {
    if (!clip || !std::isfinite(seconds)) return;
    // The end itself is allowed: for a clip playing forwards, the next Advance then ends or wraps
    // it. Feeds never get here, as they leave the clip null.
    position = std::clamp(seconds, 0.0, clip->duration());
}

AudioPlayKind SimulatedAudioBackend::MainKind() const {
    return feed ? AudioPlayKind::Feed : AudioPlayKind::Clip;
}

std::string SimulatedAudioBackend::MainName() const {
    if (feed) return feed->name();
    if (clip) return clip->name();
    return {};
}

void SimulatedAudioBackend::Note(AudioAction action, AudioPlayKind kind,
                                 const std::string& clipName) {
    AudioPlayRecord record;
    GameObject* object = source.gameObject();
    // A source without an object is recorded under an empty name.
    record.source = object != nullptr ? object->name() : std::string();
    record.clip = clipName;
    record.kind = kind;
    record.pitch = settings.pitch;
    record.frame = Time::FrameCount();
    record.action = action;
    SimulatedAudioJournal::Shared().Record(std::move(record));
}

}  // namespace velmora
