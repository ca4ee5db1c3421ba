#include "platform/desktop/FfmpegVideoBackend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include "platform/desktop/FfmpegFrameConverter.h"
#include "platform/media/PlaybackClock.h"

namespace velmora {

// The sound of a clip, decoded ahead by the worker and drained by the mixer's thread. When
// nobody drains it (no audio source attached) the oldest samples make room for new ones, so
// the decoder never waits for sound.
class FfmpegAudioFeed : public AudioFeed {
public:
    explicit FfmpegAudioFeed(std::string clipName) : clipName(std::move(clipName)) {}

    const std::string& name() const override { return clipName; }

    std::size_t Read(std::span<float> out, int /*sampleRate*/, int channels) override {
        if (channels < 1) return 0;
        std::lock_guard lock(mutex);
        std::size_t wanted = out.size() / static_cast<std::size_t>(channels);
        std::size_t frames = std::min(wanted, samples.size() / FfmpegVideoBackend::FeedChannels);
        for (std::size_t i = 0; i < frames; ++i) {
            float left = samples.front();
            samples.pop_front();
            float right = samples.front();
            samples.pop_front();
            float* frame = out.data() + i * static_cast<std::size_t>(channels);
            if (channels == 1) {
                frame[0] = 0.5f * (left + right);
            } else {
                frame[0] = left;
                frame[1] = right;
                for (int c = 2; c < channels; ++c) frame[c] = 0;
            }
        }
        return frames;
    }

    void Push(std::span<const float> interleaved) {
        std::lock_guard lock(mutex);
        samples.insert(samples.end(), interleaved.begin(), interleaved.end());
        if (samples.size() > Capacity) {
            auto excess = static_cast<std::ptrdiff_t>(samples.size() - Capacity);
            samples.erase(samples.begin(), samples.begin() + excess);
        }
    }

    void Clear() {
        std::lock_guard lock(mutex);
        samples.clear();
    }

private:
    // Two seconds of stereo: far more than the pictures the ring holds ahead.
    static constexpr std::size_t Capacity =
        2 * FfmpegVideoBackend::FeedSampleRate * FfmpegVideoBackend::FeedChannels;

    std::string clipName;
    std::mutex mutex;
    std::deque<float> samples;
};

namespace {

constexpr std::size_t RingSize = 4;
constexpr int IoBufferSize = 32 * 1024;
constexpr auto PictureWait = std::chrono::seconds(1);
// The MP4/MOV family of the mov demuxer; H.264 pictures and AAC sound.
constexpr const char* FormatWhitelist = "mov,mp4,m4a,3gp,3g2,mj2";
constexpr const char* CodecWhitelist = "h264,aac";

std::string CodecName(AVCodecID id) {
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(id);
    if (descriptor == nullptr) return "of an unknown codec";
    return descriptor->long_name != nullptr ? descriptor->long_name : descriptor->name;
}

// The clip's bytes as a file for libavformat.
struct MemoryReader {
    const std::uint8_t* data = nullptr;
    std::int64_t size = 0;
    std::int64_t position = 0;

    static int Read(void* opaque, std::uint8_t* buffer, int bufferSize) {
        auto* self = static_cast<MemoryReader*>(opaque);
        std::int64_t left = self->size - self->position;
        if (left <= 0) return AVERROR_EOF;
        int count = static_cast<int>(std::min<std::int64_t>(left, bufferSize));
        std::memcpy(buffer, self->data + self->position, static_cast<std::size_t>(count));
        self->position += count;
        return count;
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<MemoryReader*>(opaque);
        if (whence & AVSEEK_SIZE) return self->size;
        std::int64_t base = 0;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                base = 0;
                break;
            case SEEK_CUR:
                base = self->position;
                break;
            case SEEK_END:
                base = self->size;
                break;
            default:
                return AVERROR(EINVAL);
        }
        std::int64_t target = base + offset;
        if (target < 0 || target > self->size) return AVERROR(EINVAL);
        self->position = target;
        return target;
    }
};

struct Picture {
    std::int64_t index = 0;
    VideoFrame frame;
};

// One opened clip: demuxer, decoders and converters. Used by the worker thread only.
class ClipDecoder {
public:
    explicit ClipDecoder(VideoPictureKinds kinds) : kinds(kinds) {}
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    ~ClipDecoder() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        av_frame_free(&soundFrame);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
        if (io != nullptr) av_freep(&io->buffer);
        avio_context_free(&io);
        swr_free(&resampler);
    }

    // An empty text on success, else what went wrong.
    std::string Open(std::span<const std::byte> bytes, double framesPerSecond) {
        fps = framesPerSecond;
        reader.data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        reader.size = static_cast<std::int64_t>(bytes.size());
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(IoBufferSize));
        if (buffer == nullptr) return "out of memory";
        io = avio_alloc_context(buffer, IoBufferSize, 0, &reader, &MemoryReader::Read, nullptr,
                                &MemoryReader::Seek);
        if (io == nullptr) {
            av_free(buffer);
            return "out of memory";
        }
        format = avformat_alloc_context();
        if (format == nullptr) return "out of memory";
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // Packages hold MP4 clips with H.264 pictures and AAC sound, nothing else: outside
        // bytes never reach another demuxer or decoder of libavformat and libavcodec.
        format->format_whitelist = av_strdup(FormatWhitelist);
        format->codec_whitelist = av_strdup(CodecWhitelist);
        if (format->format_whitelist == nullptr || format->codec_whitelist == nullptr)
            return "out of memory";
        const AVInputFormat* mp4 = av_find_input_format("mov");
        if (mp4 == nullptr) return "this build of FFmpeg cannot read MP4 files";
        if (avformat_open_input(&format, nullptr, mp4, nullptr) < 0) {
            return "the clip's bytes are not a complete MP4 video (the only container packages "
                   "use)";
        }
        if (avformat_find_stream_info(format, nullptr) < 0)
            return "the clip's streams cannot be read";

        videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (videoIndex < 0) return "the clip has no video stream";
        AVCodecID videoId = format->streams[videoIndex]->codecpar->codec_id;
        if (videoId != AV_CODEC_ID_H264) {
            return std::string("the clip's video is ") + CodecName(videoId) +
                   ", not H.264 (the only video codec packages use)";
        }
        const AVCodec* videoCodec = avcodec_find_decoder(AV_CODEC_ID_H264);
        if (videoCodec == nullptr) return "this build of FFmpeg cannot decode H.264";
        video = OpenCodec(format->streams[videoIndex], videoCodec);
        if (video == nullptr) return "the clip's video cannot be decoded";
        OpenSound();
        if (IndexRunsPastTheEnd(videoIndex) || IndexRunsPastTheEnd(audioIndex))
            return "the clip's data is cut short or damaged (its index runs past its end)";

        packet = av_packet_alloc();
        frame = av_frame_alloc();
        soundFrame = av_frame_alloc();
        if (packet == nullptr || frame == nullptr || soundFrame == nullptr) return "out of memory";
        return {};
    }

    bool HasAudio() const { return audio != nullptr; }
    // The stream could not be read to its end (the file is cut short or damaged).
    bool Damaged() const { return damaged; }
    // The frame after the last picture decoded.
    std::int64_t Reached() const { return counted; }

    // Pictures from frame `first` on come next.
    void SeekTo(std::int64_t first) {
        discardBelow = first;
        draining = false;
        if (fresh && first == 0) return;  // nothing read yet: already at the start
        AVStream* stream = format->streams[videoIndex];
        double base = av_q2d(stream->time_base);
        std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        auto target = start + static_cast<std::int64_t>(std::floor(first / fps / base));
        av_seek_frame(format, videoIndex, target, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(video);
        if (audio != nullptr) {
            avcodec_flush_buffers(audio);
            swr_init(resampler);
        }
        counted = first;
    }

    // The next picture at or after the frame sought, or nothing at the end of the stream (a
    // damaged stream ends where it cannot be read on).
    std::optional<Picture> Next(FfmpegAudioFeed& feed) {
        fresh = false;
        while (true) {
            int received = avcodec_receive_frame(video, frame);
            if (received == 0) {
                std::int64_t index = IndexOf(frame);
                if (index < discardBelow) {
                    av_frame_unref(frame);
                    continue;
                }
                Picture picture{index, converter.Convert(*frame, kinds)};
                av_frame_unref(frame);
                return picture;
            }
            if (received != AVERROR(EAGAIN) || draining) return std::nullopt;
            int read = av_read_frame(format, packet);
            if (read < 0) {
                // The data fails before its end: a damaged file.
                if (read != AVERROR_EOF) damaged = true;
                avcodec_send_packet(video, nullptr);
                draining = true;
                continue;
            }
            if ((packet->flags & AV_PKT_FLAG_CORRUPT) != 0) damaged = true;
            if (packet->stream_index == videoIndex) {
                avcodec_send_packet(video, packet);
            } else if (audio != nullptr && packet->stream_index == audioIndex) {
                DecodeSound(feed);
            }
            av_packet_unref(packet);
        }
    }

private:
    // A file cut short (a broken download) still has its whole index when the index comes
    // first; its last samples then lie beyond the bytes there are.
    bool IndexRunsPastTheEnd(int streamIndex) const {
        if (streamIndex < 0) return false;
        AVStream* stream = format->streams[streamIndex];
        int entries = avformat_index_get_entries_count(stream);
        for (int i = entries - 1; i >= 0 && i >= entries - 8; --i) {
            const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
            if (entry != nullptr && entry->pos + entry->size > reader.size) return true;
        }
        return false;
    }

    static AVCodecContext* OpenCodec(AVStream* stream, const AVCodec* codec) {
        AVCodecContext* context = avcodec_alloc_context3(codec);
        if (context == nullptr) return nullptr;
        context->codec_whitelist = av_strdup(CodecWhitelist);
        if (context->codec_whitelist == nullptr ||
            avcodec_parameters_to_context(context, stream->codecpar) < 0 ||
            avcodec_open2(context, codec, nullptr) < 0) {
            avcodec_free_context(&context);
            return nullptr;
        }
        return context;
    }

    // A clip whose sound cannot be decoded still plays its pictures, silently.
    void OpenSound() {
        audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
        if (audioIndex < 0) return;
        if (format->streams[audioIndex]->codecpar->codec_id != AV_CODEC_ID_AAC) {
            audioIndex = -1;  // sound in another codec is never decoded
            return;
        }
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
        if (codec == nullptr) return;
        audio = OpenCodec(format->streams[audioIndex], codec);
        if (audio == nullptr) return;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT,
                                FfmpegVideoBackend::FeedSampleRate, &audio->ch_layout,
                                audio->sample_fmt, audio->sample_rate, 0, nullptr) < 0 ||
            swr_init(resampler) < 0) {
            swr_free(&resampler);
            avcodec_free_context(&audio);
        }
    }

    void DecodeSound(FfmpegAudioFeed& feed) {
        if (avcodec_send_packet(audio, packet) < 0) return;
        AVStream* stream = format->streams[audioIndex];
        double skipUntil = discardBelow / fps;
        while (avcodec_receive_frame(audio, soundFrame) == 0) {
            double at = soundFrame->pts == AV_NOPTS_VALUE
                            ? skipUntil
                            : static_cast<double>(soundFrame->pts) * av_q2d(stream->time_base);
            if (at + 1e-3 >= skipUntil) {
                int room = swr_get_out_samples(resampler, soundFrame->nb_samples);
                if (room > 0) {
                    sound.resize(static_cast<std::size_t>(room) * FfmpegVideoBackend::FeedChannels);
                    std::uint8_t* out = reinterpret_cast<std::uint8_t*>(sound.data());
                    int made =
                        swr_convert(resampler, &out, room,
                                    const_cast<const std::uint8_t**>(soundFrame->extended_data),
                                    soundFrame->nb_samples);
                    if (made > 0) {
                        feed.Push(std::span<const float>(
                            sound.data(),
                            static_cast<std::size_t>(made) * FfmpegVideoBackend::FeedChannels));
                    }
                }
            }
            av_frame_unref(soundFrame);
        }
    }

    std::int64_t IndexOf(const AVFrame* decoded) {
        std::int64_t index = counted;
        if (decoded->best_effort_timestamp != AV_NOPTS_VALUE) {
            AVStream* stream = format->streams[videoIndex];
            std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
            double seconds = static_cast<double>(decoded->best_effort_timestamp - start) *
                             av_q2d(stream->time_base);
            index = std::llround(seconds * fps);
        }
        counted = index + 1;
        return index;
    }

    VideoPictureKinds kinds;
    MemoryReader reader;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    FfmpegFrameConverter converter;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* soundFrame = nullptr;
    std::vector<float> sound;
    int videoIndex = -1;
    int audioIndex = -1;
    double fps = 30;
    std::int64_t discardBelow = 0;
    std::int64_t counted = 0;  // the index of a picture without a timestamp
    bool draining = false;
    bool fresh = true;
    bool damaged = false;
};

}  // namespace

// The decoding thread and what it shares with the main thread, all under `mutex`.
struct FfmpegVideoBackend::Worker {
    VideoClipRef clip;
    std::shared_ptr<FfmpegAudioFeed> feed;
    VideoPictureKinds kinds;
    std::thread thread;

    std::mutex mutex;
    std::condition_variable changed;
    bool quit = false;
    bool opened = false;
    bool hasAudio = false;
    std::string error;
    std::deque<Picture> ring;      // pictures of the latest request, in decoding order
    std::uint64_t generation = 0;  // bumped by every request
    std::int64_t requestFrom = 0;
    bool requestPending = false;
    bool endOfStream = false;  // of the latest request

    void Run() {
        ClipDecoder decoder(kinds);
        std::string failure = decoder.Open(clip->bytes(), clip->frameRate());
        {
            std::lock_guard lock(mutex);
            if (!failure.empty()) {
                error = "Video clip " + clip->name() + ": " + failure;
            } else {
                opened = true;
                hasAudio = decoder.HasAudio();
            }
        }
        changed.notify_all();
        if (!failure.empty()) return;

        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [&] {
                return quit || requestPending || (!endOfStream && ring.size() < RingSize);
            });
            if (quit) return;
            std::uint64_t working = generation;
            if (requestPending) {
                requestPending = false;
                std::int64_t first = requestFrom;
                lock.unlock();
                decoder.SeekTo(first);
                feed->Clear();
                lock.lock();
                continue;
            }
            lock.unlock();
            std::optional<Picture> picture = decoder.Next(*feed);
            lock.lock();
            if (working != generation) continue;  // a newer request came meanwhile
            if (picture) {
                ring.push_back(std::move(*picture));
            } else {
                endOfStream = true;
                if (decoder.Damaged()) {
                    error = "Video clip " + clip->name() + ": the clip's data is cut short or " +
                            "damaged (no picture after frame " + std::to_string(decoder.Reached()) +
                            ")";
                    changed.notify_all();
                    return;
                }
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
    shownFrame = -1;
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
    shownFrame = -1;
}

void FfmpegVideoBackend::SeekFrame(std::int64_t frame) {
    if (!clip) return;
    position = static_cast<double>(std::clamp<std::int64_t>(frame, 0, FrameCount()));
    if (worker) RequestFrom(std::min(Frame(), FrameCount() - 1));
}

void FfmpegVideoBackend::SetLooping(bool value) {
    looping = value;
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
    shownFrame = -1;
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
    } else if (step.loopPoints > 0) {
        RequestFrom(Frame());  // the worker goes back to the start of the clip
    }
}

void FfmpegVideoBackend::RequestFrom(std::int64_t frame) {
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
    std::int64_t wanted = std::min(Frame(), FrameCount() - 1);
    if (wanted == shownFrame) return false;
    std::optional<Picture> picture;
    {
        std::unique_lock lock(worker->mutex);
        std::deque<Picture>& ring = worker->ring;
        if (wait) {
            // Only an empty ring is worth waiting for: a picture later than the one wanted
            // means the stream skips this frame.
            worker->changed.wait_for(lock, PictureWait, [&] {
                return !ring.empty() || worker->endOfStream || !worker->error.empty();
            });
        }
        while (ring.size() >= 2 && ring[1].index <= wanted) ring.pop_front();
        if (!ring.empty() && ring.front().index <= wanted) {
            picture = std::move(ring.front());
            ring.pop_front();
        }
    }
    if (!picture) return false;
    worker->changed.notify_all();
    shownFrame = picture->index;
    picture->frame.frameIndex = picture->index;
    picture->frame.clipName = clip->name();
    output.Publish(std::move(picture->frame));
    return true;
}

void FfmpegVideoBackend::StartWorker() {
    worker = std::make_unique<Worker>();
    worker->clip = clip;
    worker->feed = feed;
    worker->kinds = kinds;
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
