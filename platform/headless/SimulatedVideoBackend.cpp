#include "platform/headless/SimulatedVideoBackend.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "platform/media/PlaybackClock.h"

namespace velmora {

namespace {

int& DefaultFrames() {
    static int frames = 1;
    return frames;
}

// The sound of a simulated clip: silence, as much as the mixer asks for.
class SilentFeed : public AudioFeed {
public:
    explicit SilentFeed(std::string clipName) : clipName(std::move(clipName)) {}
    const std::string& name() const override { return clipName; }
    std::size_t Read(std::span<float> out, int /*sampleRate*/, int channels) override {
        std::fill(out.begin(), out.end(), 0.0f);
        return channels > 0 ? out.size() / static_cast<std::size_t>(channels) : 0;
    }

private:
    std::string clipName;
};

}  // namespace

std::unique_ptr<VideoPlaybackBackend> MakeDefaultVideoPlaybackBackend(VideoPlayer& /*player*/) {
    return std::make_unique<SimulatedVideoBackend>();
}

SimulatedVideoBackend::SimulatedVideoBackend(int frames) : prepareFrames(std::max(frames, 1)) {}

int SimulatedVideoBackend::SetDefaultPrepareFrames(int frames) {
    return std::exchange(DefaultFrames(), std::max(frames, 1));
}

int SimulatedVideoBackend::DefaultPrepareFrames() {
    return DefaultFrames();
}

void SimulatedVideoBackend::SetPrepareFrames(int frames) {
    prepareFrames = std::max(frames, 1);
}

void SimulatedVideoBackend::SetClip(const VideoClipRef& newClip) {
    clip = newClip;
    feed = clip ? std::make_shared<SilentFeed>(clip->name()) : nullptr;
    prepareLeft = 0;
    prepared = false;
    playing = false;
    playWhenPrepared = false;
    startPending = false;
    position = 0;
    publishedFrame = -1;
}

void SimulatedVideoBackend::Prepare() {
    if (!clip || prepared || prepareLeft > 0) return;
    prepareLeft = prepareFrames;
}

void SimulatedVideoBackend::Play() {
    if (!clip || playing) return;
    if (!prepared) {
        Prepare();
        playWhenPrepared = true;
        return;
    }
    Begin();
}

void SimulatedVideoBackend::Pause() {
    playWhenPrepared = false;
    playing = false;
}

void SimulatedVideoBackend::Stop() {
    prepareLeft = 0;
    prepared = false;
    playing = false;
    playWhenPrepared = false;
    position = 0;
    publishedFrame = -1;
}

void SimulatedVideoBackend::SeekFrame(std::int64_t frame) {
    if (!clip) return;
    position = static_cast<double>(std::clamp<std::int64_t>(frame, 0, FrameCount()));
}

void SimulatedVideoBackend::SetLooping(bool value) {
    looping = value;
}

void SimulatedVideoBackend::SetPlaybackSpeed(float value) {
    speed = std::isfinite(value) ? std::max(value, 0.0f) : 1.0f;
}

VideoBackendEvents SimulatedVideoBackend::Advance(double seconds, VideoOutput& output) {
    VideoBackendEvents events;
    if (!clip) return events;
    if (prepareLeft > 0) {
        // Preparing counts engine frames, not seconds: a decoder opens its file at its own pace
        // whatever the game clock does. The frame that completes it shows the first picture
        // and, after a Play that waited, starts playing; the clock runs from the next frame.
        if (--prepareLeft == 0) {
            prepared = true;
            events.prepareCompleted = true;
            if (playWhenPrepared) Begin();
        }
    } else if (playing) {
        AdvancePlayback(seconds, events);
    }
    events.started = std::exchange(startPending, false);
    // At the end the last picture stays on screen.
    std::int64_t shown = std::min(Frame(), FrameCount() - 1);
    if (prepared && shown != publishedFrame) {
        publishedFrame = shown;
        output.PublishIndex(shown, clip->name());
        events.frameReady = true;
    }
    return events;
}

void SimulatedVideoBackend::Begin() {
    playWhenPrepared = false;
    // A clip that was played (or set) to its end starts again.
    if (Frame() >= FrameCount()) position = 0;
    playing = true;
    startPending = true;
}

void SimulatedVideoBackend::AdvancePlayback(double seconds, VideoBackendEvents& events) {
    const PlaybackStep step =
        AdvancePosition(position, seconds, clip->frameRate(), speed, FrameCount(), looping);
    events.loopPointsReached += step.loopPoints;
    if (step.ended) playing = false;
}

std::int64_t SimulatedVideoBackend::Frame() const {
    return clip ? FrameAt(position, FrameCount()) : 0;
}

double SimulatedVideoBackend::Time() const {
    return clip ? position / clip->frameRate() : 0;
}

std::shared_ptr<AudioFeed> SimulatedVideoBackend::audioFeed() {
    return prepared ? feed : nullptr;
}

std::int64_t SimulatedVideoBackend::FrameCount() const {
    return clip ? clip->frameCount() : 0;
}

}  // namespace velmora
