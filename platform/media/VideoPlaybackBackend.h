#pragma once
// What a VideoPlayer drives: the decoder and clock of one video. The desktop backend decodes
// with FFmpeg on a worker thread; the simulated one (platform/headless) only counts frames.
//
// Ownership: each VideoPlayer owns its backend (made by the factory installed with
// VideoPlayer::SetBackendFactory) and destroys it with itself or when it is replaced; a backend
// with a worker stops and joins it in its destructor, whatever it was doing (preparing too).
// Clips are shared; a backend holds its clip (and through it the clip's bytes) while it uses it.
//
// State: every call acts at once on the backend's main-thread state, so the queries read the
// new state right after the call: Play() on a prepared clip makes IsPlaying() true at once,
// SeekFrame(n) makes Frame() n at once. What takes time (preparing, the frames playing on, the
// end of the clip) happens inside Advance, which also reports it.
//
// Positions: Frame() runs from 0 to the clip's frame count; the frame count itself means the
// clip has been played (or set) to its end, showing its last picture.
//
// Threads: main thread only. A worker thread may decode ahead, but its results reach the
// player only through Advance.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/AudioFeed.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoOutput.h"

namespace velmora {

// What happened during one Advance (or the calls since the last one), in this order.
struct VideoBackendEvents {
    bool prepareCompleted = false;  // the clip became prepared
    bool started = false;           // playing began (after Play, once prepared)
    int loopPointsReached = 0;      // times the end was reached (a looping clip may wrap twice)
    bool frameReady = false;        // a different picture was published to the output
    std::string error;              // a failure to open or decode; the clip is then unprepared

    bool Any() const {
        return prepareCompleted || started || loopPointsReached > 0 || frameReady || !error.empty();
    }
};

class VideoPlaybackBackend {
public:
    virtual ~VideoPlaybackBackend() = default;

    // The clip to play, or null for none. Stops, forgets any preparation and goes to frame 0.
    virtual void SetClip(const VideoClipRef& clip) = 0;
    // Starts preparing the clip (nothing without a clip; nothing when prepared or preparing).
    virtual void Prepare() = 0;
    // Plays a prepared clip at once; an unprepared one is prepared first and plays when ready.
    // A clip at its end starts again from frame 0.
    virtual void Play() = 0;
    // Holds the frame; also cancels a play that waits for preparation.
    virtual void Pause() = 0;
    // Stops, goes to frame 0 and forgets the preparation.
    virtual void Stop() = 0;
    // Moves to frame (clamped to [0, frame count]); works while paused, playing or prepared.
    virtual void SeekFrame(std::int64_t frame) = 0;
    virtual void SetLooping(bool looping) = 0;
    // 1 is normal speed; 0 holds the picture while still "playing".
    virtual void SetPlaybackSpeed(float speed) = 0;

    // Once per engine frame with the seconds of the player's clock (scaled game time unless
    // the player follows real time): prepares, plays on, publishes the picture to output and
    // reports what happened. 0 seconds (a paused game) still completes a preparation.
    virtual VideoBackendEvents Advance(double seconds, VideoOutput& output) = 0;

    virtual bool IsPrepared() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual std::int64_t Frame() const = 0;
    // Seconds into the clip (Frame() / frame rate, finer between frames).
    virtual double Time() const = 0;

    // The sound of audio track 0, to attach to an audio source; null when the clip has none or
    // is not prepared. Stays the same object until the clip changes.
    virtual std::shared_ptr<AudioFeed> audioFeed() = 0;
};

class VideoPlayer;

// The backend the simulated (headless) video provides when the app installs none. Defined in
// platform/headless.
std::unique_ptr<VideoPlaybackBackend> MakeDefaultVideoPlaybackBackend(VideoPlayer& player);

}  // namespace velmora
