/*
 * Takes a clip's frame count, frame rate and duration from what libavformat reports, without
 * decoding a picture. Probe opens the file, picks the best video stream, copies the three values
 * into ClipFacts and closes the file before judging them. Each value has a fallback for containers
 * that leave it out, and a value that is still not positive becomes a failure naming the file, so
 * a successful result holds three usable numbers.
 */
#include "platform/desktop/ClipProbe.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <cmath>

#include "platform/desktop/FfmpegErrorText.h"

namespace velmora {
namespace {

// Containers that do not record a frame count are counted packet by packet: one video packet
// per frame, as in every MP4 the packer makes.
std::int64_t CountFrames(AVFormatContext* format, int stream) {
    // Reads the context on to its end, so Probe calls this last, when the rate and duration are
    // already taken.
    AVPacket* packet = av_packet_alloc();
    std::int64_t frames = 0;
    while (packet != nullptr && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream) ++frames;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return frames;
}

double FramesPerSecond(const AVStream* stream) {
    AVRational rate =
        stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

// The stream's own duration wins: 46080 ticks of 1/15360 s are 3 s. The container's duration is
// the fallback, counted in units of 1/AV_TIME_BASE, so 3000000 is the same 3 s. 0 means neither is
// known.
double DurationSeconds(const AVFormatContext* format, const AVStream* stream) {
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    }
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        return static_cast<double>(format->duration) / AV_TIME_BASE;
    }
    return 0;
}

}  // namespace

Result<ClipFacts> ClipProbe::Probe(const std::filesystem::path& file) {
    using Result = velmora::Result<ClipFacts>;
    const std::string place = file.string();
    AVFormatContext* format = nullptr;
    if (int code = avformat_open_input(&format, file.c_str(), nullptr, nullptr); code < 0) {
        return Result::FailureAt(place, "cannot open as media: " + FfmpegErrorText(code));
    }
    if (int code = avformat_find_stream_info(format, nullptr); code < 0) {
        avformat_close_input(&format);
        return Result::FailureAt(place, "cannot read stream information: " + FfmpegErrorText(code));
    }
    int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        avformat_close_input(&format);
        return Result::FailureAt(place, "has no video stream");
    }
    const AVStream* stream = format->streams[index];
    ClipFacts facts;
    facts.fps = FramesPerSecond(stream);
    facts.duration = DurationSeconds(format, stream);
    // nb_frames is 0 when the container does not state it.
    facts.frames = stream->nb_frames > 0 ? stream->nb_frames : CountFrames(format, index);
    // This frees stream as well, so nothing below may read it; facts holds plain copies.
    avformat_close_input(&format);

    if (facts.frames <= 0) return Result::FailureAt(place, "has no video frames");
    if (!std::isfinite(facts.fps) || facts.fps <= 0) {
        return Result::FailureAt(place, "has no frame rate");
    }
    if (!std::isfinite(facts.duration) || facts.duration <= 0) {
        return Result::FailureAt(place, "has no duration");
    }
    return Result::Success(facts);
}

void ClipProbe::QuietLibraryLog() {
    // Process-wide in libav, so it also silences messages below fatal for other users of the
    // library.
    av_log_set_level(AV_LOG_FATAL);
}

}  // namespace velmora
