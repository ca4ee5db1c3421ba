#include "platform/desktop/FfmpegVideoBackend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

extern "C" {
#include <libavutil/log.h>
}

#include "platform/desktop/FfmpegAudioFeed.h"
#include "platform/desktop/FfmpegClipDecoder.h"
#include "platform/media/PlaybackClock.h"

namespace velmora {

static_assert(FfmpegVideoBackend::FeedSampleRate == FfmpegAudioFeed::SampleRate);
static_assert(FfmpegVideoBackend::FeedChannels == FfmpegAudioFeed::Channels);

namespace {

constexpr std::size_t RingSize = 4;
constexpr auto PictureWait = std::chrono::seconds(1);

}  // namespace

// The decoding thread and what it shares with the main thread, all under `mutex`.
struct FfmpegVideoBackend::Worker {
    VideoClipRef clip;
    std::shared_ptr<FfmpegAudioFeed> feed;
    VideoPictureKinds kinds;
    double headroomAim = FfmpegClipDecoder::DefaultHeadroomAim;
    std::thread thread;

    std::mutex mutex;
    std::condition_variable changed;
    bool quit = false;
    bool opened = false;
    bool hasAudio = false;
    // A looping clip's pictures run on past its end into the next lap, so the first frame is
    // decoded before the clock wraps to it.
    bool looping = false;
    std::string error;
    std::deque<DecodedPicture> ring;  // pictures of the latest request, in decoding order
    std::uint64_t generation = 0;     // bumped by every request
    std::int64_t requestFrom = 0;
    bool requestPending = false;
    bool endOfStream = false;  // of the latest request, in a clip that does not loop
    int pictureThreads = 0;
    std::int64_t lapPictures = 0;  // decoded since the last request or wrap

    void Run() {
        FfmpegClipDecoder decoder(kinds, headroomAim);
        const Status decoding = decoder.Open(clip->bytes(), clip->frameRate(), clip->frameCount());
        {
            std::lock_guard lock(mutex);
            if (!decoding.Ok()) {
                error = decoding.Problem().Within("Video clip " + clip->name()).Text();
            } else {
                opened = true;
                hasAudio = decoder.HasAudio();
            }
        }
        changed.notify_all();
        if (!decoding.Ok()) return;

        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [&] {
                return quit || requestPending || (!endOfStream && ring.size() < RingSize) ||
                       (endOfStream && looping && lapPictures > 0);
            });
            if (quit) return;
            std::uint64_t working = generation;
            if (requestPending) {
                requestPending = false;
                lapPictures = 0;
                std::int64_t first = requestFrom;
                lock.unlock();
                decoder.SeekTo(first, *feed);
                lock.lock();
                continue;
            }
            if (endOfStream) {
                // Looping was turned on after the end was reached.
                endOfStream = false;
                lapPictures = 0;
                lock.unlock();
                decoder.Wrap();
                lock.lock();
                continue;
            }
            lock.unlock();
            std::optional<DecodedPicture> picture = decoder.Next(*feed);
            lock.lock();
            if (working != generation) continue;  // a newer request came meanwhile
            pictureThreads = decoder.PictureThreads();
            if (picture) {
                ++lapPictures;
                ring.push_back(std::move(*picture));
            } else if (decoder.Damaged()) {
                endOfStream = true;
                error = "Video clip " + clip->name() + ": the clip's data is cut short or " +
                        "damaged (no picture after frame " + std::to_string(decoder.Reached()) +
                        ")";
                changed.notify_all();
                return;
            } else if (looping && lapPictures > 0) {
                lapPictures = 0;
                lock.unlock();
                decoder.Wrap();
                lock.lock();
            } else {
                // The end; also of a looping clip whose lap gave no picture at all, which
                // would only wrap again and again.
                endOfStream = true;
            }
            changed.notify_all();
        }
    }
};

FfmpegVideoBackend::FfmpegVideoBackend() {
    // Our own log reports what goes wrong with a clip, once; FFmpeg's own lines about the
    // same fault (one per damaged packet) would only bury it.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
}

FfmpegVideoBackend::~FfmpegVideoBackend() {
    StopWorker();
}

std::unique_ptr<VideoPlaybackBackend> FfmpegVideoBackend::Make(VideoPlayer& /*player*/) {
    return std::make_unique<FfmpegVideoBackend>();
}

void FfmpegVideoBackend::SetClip(const VideoClipRef& newClip) {
    StopWorker();
    clip = newClip;
    feed = clip ? std::make_shared<FfmpegAudioFeed>(clip->name()) : nullptr;
    prepared = false;
    playing = false;
    playWhenPrepared = false;
    startPending = false;
    position = 0;
    shownKey = -1;
    pendingError.clear();
}

void FfmpegVideoBackend::Prepare() {
    if (!clip || prepared || worker) return;
    if (!clip->HasBytes()) {
        pendingError = "Video clip " + clip->name() + ": no bytes to decode";
        return;
    }
    StartWorker();
    RequestFrom(std::min(Frame(), FrameCount() - 1));
}

void FfmpegVideoBackend::Play() {
    if (!clip || playing) return;
    if (!prepared) {
        Prepare();
        if (worker) playWhenPrepared = true;
        return;
    }
    Begin();
}

void FfmpegVideoBackend::Pause() {
    playWhenPrepared = false;
    playing = false;
}

void FfmpegVideoBackend::Stop() {
    StopWorker();
    prepared = false;
    playing = false;
    playWhenPrepared = false;
    position = 0;
    shownKey = -1;
}

void FfmpegVideoBackend::SeekFrame(std::int64_t frame) {
    if (!clip) return;
    position = static_cast<double>(std::clamp<std::int64_t>(frame, 0, FrameCount()));
    if (worker) RequestFrom(std::min(Frame(), FrameCount() - 1));
}

void FfmpegVideoBackend::SetLooping(bool value) {
    looping = value;
    if (!worker) return;
    {
        std::lock_guard lock(worker->mutex);
        worker->looping = value;
    }
    worker->changed.notify_all();
}

void FfmpegVideoBackend::SetPlaybackSpeed(float value) {
    speed = std::isfinite(value) ? std::max(value, 0.0f) : 1.0f;
}

VideoBackendEvents FfmpegVideoBackend::Advance(double seconds, VideoOutput& output) {
    VideoBackendEvents events;
    if (!pendingError.empty()) {
        events.error = std::exchange(pendingError, {});
        Fail(output);
        return events;
    }
    if (!clip || !worker) return events;
    {
        std::unique_lock lock(worker->mutex);
        if (waitForPictures && !prepared) {
            worker->changed.wait_for(lock, PictureWait, [&] {
                return !worker->error.empty() || !worker->ring.empty() || worker->endOfStream;
            });
        }
        events.error = worker->error;
    }
    if (!events.error.empty()) {
        Fail(output);
        return events;
    }
    if (!prepared) {
        bool shown = TakePicture(output, false);
        bool ended = false;
        if (!shown) {
            std::lock_guard lock(worker->mutex);
            ended = worker->endOfStream && worker->ring.empty();
        }
        if (!shown && !ended) return events;
        prepared = true;
        events.prepareCompleted = true;
        events.frameReady = shown;
        if (playWhenPrepared) Begin();
        events.started = std::exchange(startPending, false);
        return events;
    }
    if (playing) AdvancePlayback(seconds, events);
    events.started = std::exchange(startPending, false);
    if (TakePicture(output, waitForPictures)) events.frameReady = true;
    return events;
}

void FfmpegVideoBackend::Fail(VideoOutput& output) {
    // Reported once: the worker is gone, so the next Advance has nothing to say. The clip
    // stays set (a new Prepare tries again) but nothing of it stays on screen.
    StopWorker();
    prepared = false;
    playing = false;
    playWhenPrepared = false;
    startPending = false;
    shownKey = -1;
    output.Clear();
}

void FfmpegVideoBackend::Begin() {
    playWhenPrepared = false;
    if (Frame() >= FrameCount()) {
        position = 0;
        RequestFrom(0);
    }
    playing = true;
    startPending = true;
}

void FfmpegVideoBackend::AdvancePlayback(double seconds, VideoBackendEvents& events) {
    const PlaybackStep step =
        AdvancePosition(position, seconds, clip->frameRate(), speed, FrameCount(), looping);
    events.loopPointsReached += step.loopPoints;
    if (step.ended) {
        playing = false;
    } else if (step.loopPoints == 1) {
        ++lap;  // the worker has run on into the next lap
    } else if (step.loopPoints > 1) {
        RequestFrom(Frame());  // whole laps passed in one step: start again where it is
    }
}

void FfmpegVideoBackend::RequestFrom(std::int64_t frame) {
    lap = 0;
    {
        std::lock_guard lock(worker->mutex);
        ++worker->generation;
        worker->requestFrom = std::max<std::int64_t>(frame, 0);
        worker->requestPending = true;
        worker->ring.clear();
        worker->endOfStream = false;
    }
    worker->changed.notify_all();
}

bool FfmpegVideoBackend::TakePicture(VideoOutput& output, bool wait) {
    const std::int64_t count = std::max<std::int64_t>(FrameCount(), 1);
    const std::int64_t wanted = lap * count + std::min(Frame(), FrameCount() - 1);
    if (wanted == shownKey) return false;
    // Pictures are ordered across laps by their place in the run of frames since the request.
    auto key = [count](const DecodedPicture& picture) {
        return picture.lap * count + picture.index;
    };
    std::optional<DecodedPicture> picture;
    {
        std::unique_lock lock(worker->mutex);
        std::deque<DecodedPicture>& ring = worker->ring;
        if (wait) {
            // Worth waiting for: a picture at or past the one wanted (a later one means the
            // stream skips this frame). A ring full of earlier pictures (the clock ran ahead)
            // keeps only its newest, so the worker has room to decode on.
            const auto deadline = std::chrono::steady_clock::now() + PictureWait;
            while ((ring.empty() || key(ring.back()) < wanted) && !worker->endOfStream &&
                   worker->error.empty()) {
                if (ring.size() >= RingSize) {
                    while (ring.size() >= 2) ring.pop_front();
                    worker->changed.notify_all();
                }
                if (worker->changed.wait_until(lock, deadline) == std::cv_status::timeout) break;
            }
        }
        while (ring.size() >= 2 && key(ring[1]) <= wanted) ring.pop_front();
        if (!ring.empty() && key(ring.front()) <= wanted) {
            picture = std::move(ring.front());
            ring.pop_front();
        }
    }
    if (!picture) return false;
    worker->changed.notify_all();
    shownKey = key(*picture);
    picture->frame.frameIndex = picture->index;
    picture->frame.clipName = clip->name();
    output.Publish(std::move(picture->frame));
    return true;
}

bool FfmpegVideoBackend::WaitForReadAhead() {
    if (!worker) return false;
    std::unique_lock lock(worker->mutex);
    return worker->changed.wait_for(lock, PictureWait, [&] {
        return !worker->error.empty() || worker->ring.size() >= RingSize ||
               (worker->endOfStream && !worker->looping);
    });
}

int FfmpegVideoBackend::PictureThreads() const {
    if (!worker) return 0;
    std::lock_guard lock(worker->mutex);
    return worker->pictureThreads;
}

void FfmpegVideoBackend::StartWorker() {
    worker = std::make_unique<Worker>();
    worker->clip = clip;
    worker->feed = feed;
    worker->kinds = kinds;
    worker->looping = looping;
    worker->headroomAim = headroomAim;
    worker->thread = std::thread([w = worker.get()] { w->Run(); });
}

void FfmpegVideoBackend::StopWorker() {
    if (!worker) return;
    {
        std::lock_guard lock(worker->mutex);
        worker->quit = true;
    }
    worker->changed.notify_all();
    worker->thread.join();
    worker.reset();
}

std::int64_t FfmpegVideoBackend::Frame() const {
    return clip ? FrameAt(position, FrameCount()) : 0;
}

double FfmpegVideoBackend::Time() const {
    return clip ? position / clip->frameRate() : 0;
}

std::shared_ptr<AudioFeed> FfmpegVideoBackend::audioFeed() {
    if (!prepared || !worker) return nullptr;
    std::lock_guard lock(worker->mutex);
    return worker->hasAudio ? feed : nullptr;
}

std::int64_t FfmpegVideoBackend::FrameCount() const {
    return clip ? clip->frameCount() : 0;
}

}  // namespace velmora
