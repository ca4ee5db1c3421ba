#pragma once
// VideoPlayer: the scene component that plays a video clip onto an output picture, with its
// sound routed to an audio source. It keeps the settings (clip, looping, speed, audio target)
// and hands decoding and timing to a VideoPlaybackBackend, made by the factory the app installs
// at start-up (SetBackendFactory); until then every player gets the simulated backend of
// platform/headless, so tests and headless runs need no set-up.
//
// Timing: the player advances in its every-frame callback, by the frame's scaled game time
// (the same clock as the game's waits, so "3 s of game time" and "90 frames at 30 fps" agree
// at any time scale; a time scale of 0 holds the picture). SetTimeReference(RealTime) makes it
// follow real time instead, for a player that must keep pace with its sound whatever the game
// does. Hiding the object or disabling the player pauses it (call Play() to go on). Preparing
// takes time (at least one frame, whatever the clock): wait for isPrepared().
//
// Notifications are raised from the every-frame callback, after the backend has advanced,
// never from inside a call on the player, in this order: prepareCompleted, started,
// loopPointReached (once per end reached), frameReady (a different picture is shown),
// errorReceived. Handlers may call the player, and may destroy its object.
//
// Frames: frame() runs from 0 to frameCount(); frameCount() means "at the end" (what a
// non-looping clip reads once it has ended, and what SetFrame(frameCount()) jumps to).
//
// Threads: main thread only (like every component).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoEvent.h"
#include "platform/media/VideoOutput.h"
#include "platform/media/VideoPlaybackBackend.h"

namespace velmora {

class AudioSource;

// The clock a player advances by.
enum class VideoTimeReference { GameTime, RealTime };

class VideoPlayer : public Component {
public:
    using BackendFactory = std::function<std::unique_ptr<VideoPlaybackBackend>(VideoPlayer&)>;

    // Makes factory the one every later player uses and returns the one it replaces; an empty
    // factory means the simulated default. Players made earlier keep their backend.
    static BackendFactory SetBackendFactory(BackendFactory factory);

    // NOTE: inline on purpose: the default backend lives in a library linked after this
    // one, so the code that makes a player is what pulls it in.
    VideoPlayer() : VideoPlayer(&MakeDefaultVideoPlaybackBackend) {}
    ~VideoPlayer() override;

    // The clip, or null. A different clip stops playback, forgets the preparation, goes to
    // frame 0 and stops the target audio source's video sound; the same clip changes nothing.
    const VideoClipRef& clip() const { return currentClip; }
    void SetClip(VideoClipRef clip);

    // Starts preparing the clip; isPrepared() turns true in a later frame (prepareCompleted).
    // Nothing without a clip, and nothing when already prepared or preparing (a paused clip
    // keeps its frame).
    void Prepare();
    bool isPrepared() const;

    // Plays at once when prepared (isPlaying() is true right after the call); otherwise
    // prepares and plays when ready. The target audio source plays along.
    void Play();
    // Holds the frame; the target audio source pauses along.
    void Pause();
    // Stops, goes to frame 0, forgets the preparation; the target audio source stops.
    void Stop();
    bool isPlaying() const;

    // The current frame, 0 to frameCount(); 0 without a clip.
    std::int64_t frame() const;
    // Jumps to frame, clamped to [0, frameCount()].
    void SetFrame(std::int64_t frame);
    // The clip's frame count; 0 without a clip.
    std::int64_t frameCount() const;

    // Seconds into the clip, and a jump to a time (to the frame it falls in).
    double time() const;
    void SetTime(double seconds);
    // The clip's duration in seconds; 0 without a clip.
    double length() const;

    // A looping clip starts again from frame 0 when it reaches its end (loopPointReached each
    // time); a non-looping one stops there (loopPointReached, then isPlaying() is false).
    bool isLooping() const { return looping; }
    void SetLooping(bool loop);

    // Clamped to [0, 10]; 1 is normal speed. Not a finite number: 1.
    float playbackSpeed() const { return speed; }
    void SetPlaybackSpeed(float value);

    // Scaled game time (the default) or real time.
    VideoTimeReference timeReference() const { return clock; }
    void SetTimeReference(VideoTimeReference reference) { clock = reference; }

    // Where the sound of the clip's audio track 0 goes, or null for nowhere. The player attaches
    // its sound to the source when prepared and plays, pauses and stops the source with itself;
    // a source destroyed first is simply forgotten.
    void SetTargetAudioSource(AudioSource* source);
    AudioSource* targetAudioSource() const { return audioTarget.get(); }

    // The output picture: the same object for the player's whole life (see VideoOutput.h).
    const std::shared_ptr<VideoOutput>& targetTexture() const { return output; }

    // The text of the last backend failure (empty when none since the clip was set).
    const std::string& lastError() const { return error; }

    VideoEvent prepareCompleted;
    VideoEvent started;
    VideoEvent loopPointReached;
    VideoEvent frameReady;
    VideoEvent errorReceived;

    // For platform code and tests.
    VideoPlaybackBackend& backend() { return *decoder; }

protected:
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using DefaultMaker = std::unique_ptr<VideoPlaybackBackend> (*)(VideoPlayer&);
    explicit VideoPlayer(DefaultMaker makeDefault);
    void Raise(const VideoBackendEvents& events);
    // The target source while it plays this player's sound, else null.
    AudioSource* SoundTarget() const;
    void StartSound();
    void PauseSound();
    void StopSound();
    void DetachSound();

    VideoClipRef currentClip;
    bool looping = false;
    float speed = 1;
    VideoTimeReference clock = VideoTimeReference::GameTime;
    Ref<AudioSource> audioTarget;
    std::shared_ptr<VideoOutput> output = std::make_shared<VideoOutput>();
    std::shared_ptr<AudioFeed> ownFeed;  // the feed this player attached to its target
    std::string error;
    std::unique_ptr<VideoPlaybackBackend> decoder;
};

}  // namespace velmora
