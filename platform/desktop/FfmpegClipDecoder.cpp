#include "platform/desktop/FfmpegClipDecoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "platform/desktop/ClipAcceptance.h"
#include "platform/desktop/FfmpegAudioFeed.h"

namespace velmora {

namespace {

// Beyond this, more threads only add latency to every jump.
constexpr int MaxPictureThreads = 8;

}  // namespace

FfmpegClipDecoder::~FfmpegClipDecoder() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video);
}

Status FfmpegClipDecoder::Open(std::span<const std::byte> bytes, double framesPerSecond,
                               std::int64_t frameCount) {
    fps = framesPerSecond;
    frames = frameCount;
    VELMORA_TRY(input.Open(bytes));
    VELMORA_TRY(CheckStreams());
    // One thread while one keeps the headroom aimed at; more once decoding falls behind it.
    VELMORA_TRY(OpenPictures(1));
    // The sound has its own input: this one reads the pictures only.
    AVFormatContext* format = input.format();
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (static_cast<int>(i) != videoIndex) format->streams[i]->discard = AVDISCARD_ALL;
    }
    if (IndexRunsPastTheEnd(videoIndex) || IndexRunsPastTheEnd(audioIndex)) {
        return Status::Failure(
            "the clip's data is cut short or damaged (its index runs past its end)");
    }
    // A clip whose sound cannot be decoded still plays its pictures, silently.
    hasSound =
        audioIndex >= 0 && sound.Open(bytes, audioIndex, origin, static_cast<double>(frames) / fps);
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (packet == nullptr || frame == nullptr) return Status::Failure("out of memory");
    return Status::Success();
}

Status FfmpegClipDecoder::CheckStreams() {
    AVFormatContext* format = input.format();
    videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    audioIndex = videoIndex < 0
                     ? -1
                     : av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
    if (std::string refusal = ClipAcceptance::DecoderRefusal(*format, videoIndex, audioIndex);
        !refusal.empty()) {
        return Status::Failure(std::move(refusal));
    }
    const AVStream* pictures = format->streams[videoIndex];
    origin = pictures->start_time == AV_NOPTS_VALUE
                 ? 0
                 : static_cast<double>(pictures->start_time) * av_q2d(pictures->time_base);
    return Status::Success();
}

Status FfmpegClipDecoder::OpenPictures(int threads) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (codec == nullptr) return Status::Failure("this build of FFmpeg cannot decode H.264");
    AVStream* stream = input.format()->streams[videoIndex];
    avcodec_free_context(&video);
    video = avcodec_alloc_context3(codec);
    if (video == nullptr) return Status::Failure("out of memory");
    video->codec_whitelist = av_strdup(FfmpegClipInput::DecoderWhitelist());
    if (video->codec_whitelist == nullptr ||
        avcodec_parameters_to_context(video, stream->codecpar) < 0) {
        return Status::Failure("the clip's video cannot be decoded");
    }
    pixels = static_cast<long>(stream->codecpar->width) * stream->codecpar->height;
    video->thread_count = threads;
    if (threads > 1) {
        // Frame threads decode several pictures at once (the ring reads ahead anyway); slice
        // threads help clips encoded in slices.
        video->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    }
    if (avcodec_open2(video, codec, nullptr) < 0)
        return Status::Failure("the clip's video cannot be decoded");
    pictureThreads = threads;
    return Status::Success();
}

int FfmpegClipDecoder::ThreadsFor(long pixels, double speedup) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // A small picture has too little work to share out widely.
    const int most = std::clamp(cores, 1, pixels >= ThreadedPixels ? MaxPictureThreads : 2);
    // Every thread costs processor time of its own: only as many as the speed-up needs, with
    // a margin, since frame threads do not scale perfectly.
    const double wanted = std::ceil(std::min(speedup, 64.0) * 1.5);
    return std::clamp(static_cast<int>(wanted), std::min(2, most), most);
}

void FfmpegClipDecoder::Pace(double seconds) {
    paceSeconds += seconds;
    if (++pacePictures < PaceWindow) return;
    const double perPicture = paceSeconds / pacePictures;
    pacePictures = 0;
    paceSeconds = 0;
    const double speedup = perPicture * fps * headroomAim;
    if (pictureThreads == 1 && speedup > 1) {
        wantThreads = true;
        neededSpeedup = speedup;
    }
}

bool FfmpegClipDecoder::IndexRunsPastTheEnd(int streamIndex) const {
    if (streamIndex < 0) return false;
    AVStream* stream = input.format()->streams[streamIndex];
    int entries = avformat_index_get_entries_count(stream);
    for (int i = entries - 1; i >= 0 && i >= entries - 8; --i) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
        if (entry != nullptr && entry->pos + entry->size > input.size()) return true;
    }
    return false;
}

std::int64_t FfmpegClipDecoder::TimelineAt(double seconds) const {
    const auto lapFrames =
        std::llround(static_cast<double>(frames) / fps * FfmpegAudioFeed::SampleRate);
    return lapZero + lap * lapFrames + std::llround(seconds * FfmpegAudioFeed::SampleRate);
}

void FfmpegClipDecoder::SeekTo(std::int64_t first, FfmpegAudioFeed& feed) {
    lap = 0;
    const double seconds = static_cast<double>(first) / fps;
    // Playback starts at timeline frame 0, which is clip time `seconds`.
    lapZero = -std::llround(seconds * FfmpegAudioFeed::SampleRate);
    feed.Restart(0);
    if (hasSound) sound.SeekTo(seconds, 0);
    SeekPictures(first);
}

void FfmpegClipDecoder::Wrap() {
    ++lap;
    if (hasSound) sound.SeekTo(0, TimelineAt(0));
    SeekPictures(0);
}

void FfmpegClipDecoder::SeekPictures(std::int64_t first) {
    discardBelow = first;
    draining = false;
    counted = first;
    pacePictures = 0;
    paceSeconds = 0;
    firstAfterJump = true;
    if (fresh && first == 0) return;  // nothing read yet: already at the start
    AVStream* stream = input.format()->streams[videoIndex];
    double base = av_q2d(stream->time_base);
    std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    auto target =
        start + static_cast<std::int64_t>(std::floor(static_cast<double>(first) / fps / base));
    av_seek_frame(input.format(), videoIndex, target, AVSEEK_FLAG_BACKWARD);
    // A jump starts the decoder afresh anyway: the moment to take on more threads.
    if (wantThreads && pictureThreads == 1) {
        wantThreads = false;
        if (OpenPictures(ThreadsFor(pixels, neededSpeedup)).Ok() || OpenPictures(1).Ok()) return;
        avcodec_free_context(&video);  // no decoder at all: the pictures end here
        damaged = true;
        return;
    }
    avcodec_flush_buffers(video);
}

std::optional<DecodedPicture> FfmpegClipDecoder::Next(FfmpegAudioFeed& feed) {
    if (wantThreads && !fresh && !draining) {
        // Decoding fell behind: a threaded decoder goes on from the next picture, decoding
        // again from the key frame before it (a one-off cost, early in the clip or the jump).
        SeekPictures(counted);
    }
    fresh = false;
    if (video == nullptr) return std::nullopt;
    const auto began = std::chrono::steady_clock::now();
    while (true) {
        int received = avcodec_receive_frame(video, frame);
        if (received == 0) {
            std::int64_t index = IndexOf(frame);
            if (index < discardBelow) {
                av_frame_unref(frame);
                continue;
            }
            DecodedPicture picture{index, lap, converter.Convert(*frame, kinds)};
            av_frame_unref(frame);
            if (hasSound) {
                // The first picture after a jump is what preparing waits for: it brings only
                // the sound of its first moments, the next pictures the rest of the lead.
                const double lead = firstAfterJump ? FirstSoundLeadSeconds : SoundLeadSeconds;
                sound.DecodeUntil(feed, TimelineAt(static_cast<double>(index + 1) / fps + lead));
            }
            firstAfterJump = false;
            Pace(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
            return picture;
        }
        if (received != AVERROR(EAGAIN) || draining) {
            // The pictures are done: so is the sound of this lap.
            if (hasSound) sound.DecodeUntil(feed, TimelineAt(static_cast<double>(frames) / fps));
            return std::nullopt;
        }
        int read = av_read_frame(input.format(), packet);
        if (read < 0) {
            // The data fails before its end: a damaged file.
            if (read != AVERROR_EOF) damaged = true;
            avcodec_send_packet(video, nullptr);
            draining = true;
            continue;
        }
        if ((packet->flags & AV_PKT_FLAG_CORRUPT) != 0) damaged = true;
        if (packet->stream_index == videoIndex) avcodec_send_packet(video, packet);
        av_packet_unref(packet);
    }
}

int FfmpegClipDecoder::PictureThreads() const {
    return pictureThreads;
}

std::int64_t FfmpegClipDecoder::IndexOf(const AVFrame* decoded) {
    std::int64_t index = counted;
    if (decoded->best_effort_timestamp != AV_NOPTS_VALUE) {
        AVStream* stream = input.format()->streams[videoIndex];
        std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        double seconds =
            static_cast<double>(decoded->best_effort_timestamp - start) * av_q2d(stream->time_base);
        index = std::llround(seconds * fps);
    }
    counted = index + 1;
    return index;
}

}  // namespace velmora
