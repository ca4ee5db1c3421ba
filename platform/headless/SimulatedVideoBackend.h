#pragma once
// A video backend that decodes nothing: it counts frames on the player's clock, using the
// clip's frame count and frame rate (from the package manifest), so a whole game plays
// headless. Playing adds frameRate × speed × the frame's seconds to the position; the frame is
// the position's whole part. Pictures carry no pixels, only the frame number and clip name.
// Every clip has a sound track of silence, so routing to an audio source works as on the
// desktop (the simulated audio journals it).
//
// Preparing takes a number of Advance calls (engine frames) after Prepare(): 1 by default, so
// "prepared" is never at once, as on a real decoder; tests set more to stretch it. The frame
// that completes it publishes frame 0 (or the frame sought to) and, when a Play waited for it,
// starts playing; the position moves from the next frame on.
//
// Ownership and threads: as for every VideoPlaybackBackend (main thread only).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/VideoPlaybackBackend.h"

namespace velmora {

class SimulatedVideoBackend : public VideoPlaybackBackend {
public:
    explicit SimulatedVideoBackend(int prepareFrames = DefaultPrepareFrames());

    // The number of frames new backends take to prepare (at least 1); returns the old value.
    static int SetDefaultPrepareFrames(int frames);
    static int DefaultPrepareFrames();
    // This backend's count, for the next Prepare (at least 1).
    void SetPrepareFrames(int frames);

    void SetClip(const VideoClipRef& clip) override;
    void Prepare() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void SeekFrame(std::int64_t frame) override;
    void SetLooping(bool looping) override;
    void SetPlaybackSpeed(float speed) override;
    VideoBackendEvents Advance(double seconds, VideoOutput& output) override;
    bool IsPrepared() const override { return prepared; }
    bool IsPlaying() const override { return playing; }
    std::int64_t Frame() const override;
    double Time() const override;
    std::shared_ptr<AudioFeed> audioFeed() override;

private:
    void Begin();
    void AdvancePlayback(double seconds, VideoBackendEvents& events);
    std::int64_t FrameCount() const;

    VideoClipRef clip;
    std::shared_ptr<AudioFeed> feed;
    int prepareFrames;
    int prepareLeft = 0;  // Advance calls still needed; 0 when not preparing
    bool prepared = false;
    bool playing = false;
    bool playWhenPrepared = false;
    bool startPending = false;  // playing began since the last Advance
    bool looping = false;
    float speed = 1;
    double position = 0;               // in frames; the frame is its whole part
    std::int64_t publishedFrame = -1;  // the picture last published; -1 for none
};

}  // namespace velmora
