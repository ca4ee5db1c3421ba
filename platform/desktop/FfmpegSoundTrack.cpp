/*
 * Decodes one audio stream of a clip into stereo float samples and places each block on the feed
 * where its timestamp belongs. Once Open has succeeded, SeekTo fixes where clip time 0 lies on the
 * feed's timeline, and DecodeUntil passes frames to PlaceFrame until the feed's end reaches the
 * given mark or the track ends. Stream timestamps become clip time by taking off origin, which
 * keeps the sound aligned with the pictures. An ended track stays ended until the next SeekTo.
 */
#include "platform/desktop/FfmpegSoundTrack.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include "platform/desktop/FfmpegAudioFeed.h"

namespace velmora {

FfmpegSoundTrack::~FfmpegSoundTrack() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&decoder);
    swr_free(&resampler);
}

bool FfmpegSoundTrack::Open(std::span<const std::byte> bytes, int index, double originSeconds,
                            double lengthSeconds) {
    streamIndex = index;
    origin = originSeconds;
    length = lengthSeconds;
    // The picture decoder's input has probed the streams already.
    if (!input.Open(bytes, FfmpegClipInput::Probe::HeaderOnly).Ok()) return false;
    AVFormatContext* format = input.format();
    if (index < 0 || index >= static_cast<int>(format->nb_streams)) return false;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (static_cast<int>(i) != index) format->streams[i]->discard = AVDISCARD_ALL;
    }
    const AVCodec* codec = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
    if (codec == nullptr) return false;
    decoder = avcodec_alloc_context3(codec);
    if (decoder == nullptr) return false;
    decoder->codec_whitelist = av_strdup(FfmpegClipInput::DecoderWhitelist());
    if (decoder->codec_whitelist == nullptr ||
        avcodec_parameters_to_context(decoder, format->streams[index]->codecpar) < 0 ||
        avcodec_open2(decoder, codec, nullptr) < 0) {
        return false;
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, FfmpegAudioFeed::SampleRate,
                            &decoder->ch_layout, decoder->sample_fmt, decoder->sample_rate, 0,
                            nullptr) < 0 ||
        swr_init(resampler) < 0) {
        return false;
    }
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    return packet != nullptr && frame != nullptr;
}

void FfmpegSoundTrack::SeekTo(double clipSeconds, std::int64_t timelineAt) {
    // The timeline frame of clip time 0, negative after a jump into the clip: seeking to 2 s at
    // timeline 0 gives -96000, so a block stamped 2.5 s lands at -96000 + 120000 = 24000.
    clipStart = timelineAt - std::llround(clipSeconds * FfmpegAudioFeed::SampleRate);
    ended = false;
    draining = false;
    AVStream* stream = input.format()->streams[streamIndex];
    const double base = av_q2d(stream->time_base);
    // A little early: the block that holds the first sample wanted starts before it.
    const double from = std::max(0.0, origin + clipSeconds - 0.1);
    av_seek_frame(input.format(), streamIndex, static_cast<std::int64_t>(std::floor(from / base)),
                  AVSEEK_FLAG_BACKWARD);
    // Drops frames from before the jump and lets a decoder that was drained to its end take
    // packets again.
    avcodec_flush_buffers(decoder);
    // Initialising again discards the samples the resampler still holds from the old position.
    swr_init(resampler);
}

void FfmpegSoundTrack::DecodeUntil(FfmpegAudioFeed& feed, std::int64_t until) {
    // Progress is measured by the feed's end alone. Blocks from the early start of a seek that the
    // feed drops do not move it, so decoding runs on through them.
    while (!ended && feed.End() < until) {
        int received = avcodec_receive_frame(decoder, frame);
        if (received == 0) {
            PlaceFrame(feed);
            av_frame_unref(frame);
            continue;
        }
        // EAGAIN asks for another packet; once draining, none is left to give, so it ends the
        // track like any other error.
        if (received != AVERROR(EAGAIN) || draining) {
            ended = true;
            return;
        }
        // End of data and a read error are treated alike: the null packet makes the decoder hand
        // out the frames it still holds.
        if (av_read_frame(input.format(), packet) < 0) {
            avcodec_send_packet(decoder, nullptr);
            draining = true;
            continue;
        }
        if (packet->stream_index == streamIndex) avcodec_send_packet(decoder, packet);
        av_packet_unref(packet);
    }
}

void FfmpegSoundTrack::PlaceFrame(FfmpegAudioFeed& feed) {
    AVStream* stream = input.format()->streams[streamIndex];
    const std::int64_t clipEnd = clipStart + std::llround(length * FfmpegAudioFeed::SampleRate);
    // A block without a timestamp follows directly on the sound already placed.
    std::int64_t at = feed.End();
    if (frame->pts != AV_NOPTS_VALUE) {
        const double seconds = static_cast<double>(frame->pts) * av_q2d(stream->time_base) - origin;
        at = clipStart + std::llround(seconds * FfmpegAudioFeed::SampleRate);
    }
    // A block starting at or past the clip's end finishes this lap's sound, even if the stream has
    // more.
    if (at >= clipEnd) {
        ended = true;
        return;
    }
    // An upper bound that counts samples held back inside the resampler, so the output fits; fewer
    // may be made.
    const int room = swr_get_out_samples(resampler, frame->nb_samples);
    if (room <= 0) return;
    converted.resize(static_cast<std::size_t>(room) * FfmpegAudioFeed::Channels);
    auto* out = reinterpret_cast<std::uint8_t*>(converted.data());
    const int made =
        swr_convert(resampler, &out, room, const_cast<const std::uint8_t**>(frame->extended_data),
                    frame->nb_samples);
    if (made <= 0) return;
    // Whatever lies past the clip's end belongs to no picture: the clip's frames decide its
    // length, also for the next lap of a loop.
    const std::int64_t kept = std::min<std::int64_t>(made, clipEnd - at);
    // At least one sample is kept, as at lies before clipEnd here. With clipEnd 480000, a block of
    // 1024 at 479500 keeps 500.
    feed.Place(at, std::span<const float>(converted.data(), static_cast<std::size_t>(kept) *
                                                                FfmpegAudioFeed::Channels));
}

}  // namespace velmora
