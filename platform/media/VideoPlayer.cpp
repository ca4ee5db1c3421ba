/*
 * Forwards playback calls to the backend and keeps the audio source in step by comparing
 * IsPlaying() before and after a call. What takes time shows up in OnFrame, which advances the
 * backend, adjusts the sound and only then raises the notifications. Pausing, stopping and
 * detaching reach the source only while it still carries the feed this player attached; StartSound
 * is what attaches it.
 */
#include "platform/media/VideoPlayer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/AudioSource.h"

namespace velmora {

namespace {

// A function-local static is built on first use, so a factory can be installed even while other
// files' statics are being initialised.
VideoPlayer::BackendFactory& InstalledFactory() {
    static VideoPlayer::BackendFactory factory;
    return factory;
}

}  // namespace

VideoPlayer::BackendFactory VideoPlayer::SetBackendFactory(BackendFactory factory) {
    return std::exchange(InstalledFactory(), std::move(factory));
}

VideoPlayer::VideoPlayer(DefaultMaker makeDefault) {
    const BackendFactory& factory = InstalledFactory();
    decoder = factory ? factory(*this) : makeDefault(*this);
    assert(decoder != nullptr && "a video backend factory returned no backend");
}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetClip(VideoClipRef clip) {
    if (clip == currentClip) return;
    // Sound goes first, while ownFeed still matches the source. Stopping must come before
    // detaching: once detached, SoundTarget() gives null and the stop would do nothing.
    StopSound();
    DetachSound();
    currentClip = std::move(clip);
    error.clear();
    decoder->SetClip(currentClip);
    // The player's own settings are handed over again, so they carry on to the new clip whatever
    // the backend resets.
    decoder->SetLooping(looping);
    decoder->SetPlaybackSpeed(speed);
    if (!currentClip) output->Clear();
}

void VideoPlayer::Prepare() {
    decoder->Prepare();
}

bool VideoPlayer::isPrepared() const {
    return decoder->IsPrepared();
}

void VideoPlayer::Play() {
    bool wasPlaying = decoder->IsPlaying();
    decoder->Play();
    // A clip that still has to be prepared is not playing yet at this point; its sound starts from
    // OnFrame instead.
    if (!wasPlaying && decoder->IsPlaying()) StartSound();
}

void VideoPlayer::Pause() {
    bool wasPlaying = decoder->IsPlaying();
    decoder->Pause();
    if (wasPlaying && !decoder->IsPlaying()) PauseSound();
}

void VideoPlayer::Stop() {
    StopSound();
    decoder->Stop();
}

bool VideoPlayer::isPlaying() const {
    return decoder->IsPlaying();
}

std::int64_t VideoPlayer::frame() const {
    return currentClip ? decoder->Frame() : 0;
}

void VideoPlayer::SetFrame(std::int64_t value) {
    if (!currentClip) return;
    decoder->SeekFrame(std::clamp<std::int64_t>(value, 0, frameCount()));
}

std::int64_t VideoPlayer::frameCount() const {
    return currentClip ? currentClip->frameCount() : 0;
}

double VideoPlayer::time() const {
    return currentClip ? decoder->Time() : 0;
}

void VideoPlayer::SetTime(double seconds) {
    // NaN and infinity have no frame to convert to, so they leave the position where it is.
    if (!currentClip || !std::isfinite(seconds)) return;
    // The small allowance keeps a time computed as frame / rate in that frame.
    SetFrame(static_cast<std::int64_t>(std::floor(seconds * currentClip->frameRate() + 1e-6)));
}

double VideoPlayer::length() const {
    return currentClip ? currentClip->duration() : 0;
}

void VideoPlayer::SetLooping(bool loop) {
    looping = loop;
    decoder->SetLooping(loop);
}

void VideoPlayer::SetPlaybackSpeed(float value) {
    // Finiteness is tested first because clamp would let NaN through.
    speed = std::isfinite(value) ? std::clamp(value, 0.0f, 10.0f) : 1.0f;
    decoder->SetPlaybackSpeed(speed);
}

void VideoPlayer::SetTargetAudioSource(AudioSource* source) {
    if (source == audioTarget.get()) return;
    StopSound();
    DetachSound();
    audioTarget = Ref<AudioSource>(source);
    // A source set in the middle of playback joins in at once, without waiting for the next
    // Play().
    if (decoder->IsPlaying()) StartSound();
}

void VideoPlayer::OnFrame() {
    // Advance can start playing (preparation finished) or end it (end of clip, failure), so the
    // state is sampled on both sides of it.
    bool wasPlaying = decoder->IsPlaying();
    double seconds =
        clock == VideoTimeReference::GameTime ? Time::DeltaTime() : Time::UnscaledDeltaTime();
    VideoBackendEvents events = decoder->Advance(seconds, *output);
    bool nowPlaying = decoder->IsPlaying();
    if (!wasPlaying && nowPlaying) StartSound();
    if (wasPlaying && !nowPlaying) StopSound();
    if (events.Any()) Raise(events);
}

void VideoPlayer::OnDisable() {
    // Goes through Pause() so that the sound is held together with the picture.
    Pause();
}

void VideoPlayer::OnDestroy() {
    StopSound();
    DetachSound();
}

void VideoPlayer::Raise(const VideoBackendEvents& events) {
    // The handlers may change the player (a new clip, a jump); each notification reports what
    // happened in this frame, whatever an earlier handler did since.
    if (events.prepareCompleted) prepareCompleted.Invoke(*this);
    if (events.started) started.Invoke(*this);
    for (int i = 0; i < events.loopPointsReached; ++i) loopPointReached.Invoke(*this);
    if (events.frameReady) frameReady.Invoke(*this);
    if (!events.error.empty()) {
        // Stored before the handlers run, so they can read the text through lastError().
        error = events.error;
        Log::Error("Video clip could not be played");
        errorReceived.Invoke(*this);
    }
}

// A source that was given another feed since then yields null, which keeps this player from
// pausing, stopping or detaching a sound that is not its own.
AudioSource* VideoPlayer::SoundTarget() const {
    AudioSource* source = audioTarget.get();
    if (source == nullptr || !source->feed()) return nullptr;
    return source->feed() == ownFeed ? source : nullptr;
}

void VideoPlayer::StartSound() {
    AudioSource* source = audioTarget.get();
    std::shared_ptr<AudioFeed> feed = decoder->audioFeed();
    if (source == nullptr || !feed) return;
    // A feed already in place is not set again, so resuming after a pause keeps the source as it
    // was.
    if (source->feed() != feed) {
        source->SetFeed(feed);
        ownFeed = feed;
    }
    // A source held by PauseSound() goes on from there; otherwise it is started.
    if (source->isPaused()) {
        source->UnPause();
    } else {
        source->Play();
    }
}

void VideoPlayer::PauseSound() {
    if (AudioSource* source = SoundTarget()) source->Pause();
}

void VideoPlayer::StopSound() {
    if (AudioSource* source = SoundTarget()) source->Stop();
}

void VideoPlayer::DetachSound() {
    if (AudioSource* source = SoundTarget()) source->SetFeed(nullptr);
    // Cleared last, since SoundTarget() compares the source's feed with it.
    ownFeed.reset();
}

}  // namespace velmora
