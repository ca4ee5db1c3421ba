#pragma once
// The desktop video backend: FFmpeg decodes the clip on a worker thread into a small ring of
// pictures (I420 planes and/or RGBA), reading the clip's bytes in place (from the mapped
// package), limited to MP4 with H.264 and AAC (FfmpegClipDecoder); the sound of the first
// audio stream is placed by its timestamps on an FfmpegAudioFeed (48 kHz, stereo, float) that
// the video player attaches to its audio source.
//
// The main thread owns the clock and the position exactly as the simulated backend does
// (frame count and rate from the clip's facts), so the game sees the same frames, ends and
// events on the desktop as headless; the worker only supplies pictures. A picture not yet
// decoded when its frame comes keeps the previous one on screen, unless the backend waits
// for pictures (SetWaitForPictures), which makes every run show the same pictures.
//
// Seams: a looping clip's worker decodes on past the end into the next lap, so frame 0 is in
// the ring before the clock wraps to it; only a jump (SeekFrame, or a step past several ends
// at once) starts the ring again. A clip that follows another is prepared on its own backend
// while the first plays (the sequencer's two players), which decodes its first picture.
//
// Prepared means: opened, and the picture at the position decoded.
//
// Ownership: the backend holds its clip (and so the bytes' owner) while the worker runs; the
// destructor, SetClip and Stop stop and join the worker.
//
// Threads: every call on the main thread; the worker touches only the state shared under the
// backend's lock (the ring, the requests) and the feed (which locks itself).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/desktop/FfmpegFrameConverter.h"
#include "platform/media/VideoPlaybackBackend.h"

namespace velmora {

class VideoPlayer;
class FfmpegAudioFeed;

class FfmpegVideoBackend : public VideoPlaybackBackend {
public:
    static constexpr int FeedSampleRate = 48000;
    static constexpr int FeedChannels = 2;

    FfmpegVideoBackend();
    ~FfmpegVideoBackend() override;
    FfmpegVideoBackend(const FfmpegVideoBackend&) = delete;
    FfmpegVideoBackend& operator=(const FfmpegVideoBackend&) = delete;

    // A factory for VideoPlayer::SetBackendFactory.
    static std::unique_ptr<VideoPlaybackBackend> Make(VideoPlayer& player);

    // Advance waits (up to a second) for the picture of the frame it shows, instead of keeping
    // the previous one: for screenshots and tests, where the same run must show the same
    // pictures. Off by default.
    void SetWaitForPictures(bool wait) { waitForPictures = wait; }

    // What each picture carries: the decoded I420 planes (for a window's streaming texture,
    // which the GPU converts) and RGBA (for pixels read on the processor: screenshots, tests).
    // Both by default; a window that never reads pixels turns RGBA off and so does no colour
    // conversion at all. Takes effect from the next Prepare.
    void SetPictureKinds(VideoPictureKinds value) { kinds = value; }

    // Blocks (up to a second) until the worker has decoded as far ahead as it goes, or reached
    // the end; whether it did. For tests and benchmarks that stand for a decoder with time to
    // spare between refreshes.
    bool WaitForReadAhead();

    // How many times faster than real time decoding aims to run (4 by default): pictures
    // decode on one thread while that keeps the aim, on several once it falls behind. Takes
    // effect from the next Prepare.
    void SetHeadroomAim(double times) { headroomAim = times; }
    // The threads the clip's pictures decode on now (0 when not decoding).
    int PictureThreads() const;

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
    struct Worker;

    void StartWorker();
    void StopWorker();
    void Begin();
    // Forgets the clip's preparation after an error and clears its picture.
    void Fail(VideoOutput& output);
    void AdvancePlayback(double seconds, VideoBackendEvents& events);
    // Asks the worker for pictures from frame on (after a jump or a wrap).
    void RequestFrom(std::int64_t frame);
    // Publishes the newest decoded picture at or before the current frame; whether one was.
    bool TakePicture(VideoOutput& output, bool wait);
    std::int64_t FrameCount() const;

    VideoClipRef clip;
    std::shared_ptr<FfmpegAudioFeed> feed;  // one per clip; the workers fill it
    std::unique_ptr<Worker> worker;
    bool prepared = false;
    bool playing = false;
    bool playWhenPrepared = false;
    bool startPending = false;
    bool looping = false;
    bool waitForPictures = false;
    VideoPictureKinds kinds;
    double headroomAim = 4;
    float speed = 1;
    double position = 0;         // in frames
    std::int64_t lap = 0;        // wraps of a looping clip since the last request
    std::int64_t shownKey = -1;  // lap x frame count + frame index of the picture shown
    std::string pendingError;
};

}  // namespace velmora
