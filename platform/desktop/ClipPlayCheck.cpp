/*
 * Judges one clip file in steps of rising cost and stops at the first refusal. Check opens the
 * file, applies the acceptance rules, compares the index with the file's size, and only then has
 * Decoder push every video packet through an H.264 decoder. Decoder gathers its findings in one
 * Decoded: the frame count, the run of black at the end, the first and last timestamps, and a
 * small luma grid of the first and last pictures. Check fills in the facts and warnings from these
 * once nothing is left to refuse.
 */
#include "platform/desktop/ClipPlayCheck.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "platform/desktop/ClipAcceptance.h"
#include "platform/desktop/FfmpegErrorText.h"

namespace velmora {
namespace {

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

// avformat_close_input and the free functions below take the pointer's address and null it. Here
// that is the deleter's own copy, which nobody reads afterwards.
struct FormatCloser {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecCloser {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

// A coarse grid of a picture's luma, enough to compare two pictures and to tell black.
struct LumaGrid {
    static constexpr int columns = 64;
    static constexpr int rows = 36;
    std::vector<std::uint8_t> samples;
    double mean = 0;

    static LumaGrid Of(const AVFrame& frame) {
        LumaGrid grid;
        grid.samples.reserve(columns * rows);
        double sum = 0;
        for (int r = 0; r < rows; ++r) {
            const int y = (2 * r + 1) * frame.height / (2 * rows);
            // Lines lie linesize[0] bytes apart, which can be more than the width because of
            // padding.
            const std::uint8_t* line =
                frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
            for (int c = 0; c < columns; ++c) {
                const std::uint8_t value = line[(2 * c + 1) * frame.width / (2 * columns)];
                grid.samples.push_back(value);
                sum += value;
            }
        }
        grid.mean = sum / static_cast<double>(grid.samples.size());
        return grid;
    }

    // The mean of the absolute differences, from 0 to 255. Taking absolute values keeps a lighter
    // area from cancelling out a darker one. An empty grid gives 0.
    double DifferenceTo(const LumaGrid& other) const {
        double sum = 0;
        for (std::size_t i = 0; i < samples.size() && i < other.samples.size(); ++i) {
            sum += std::abs(static_cast<int>(samples[i]) - static_cast<int>(other.samples[i]));
        }
        return samples.empty() ? 0 : sum / static_cast<double>(samples.size());
    }
};

// Whether the stream's index names bytes past the file's end (the file is cut short).
bool IndexRunsPastTheEnd(const AVStream* stream, std::int64_t fileSize) {
    const int entries = avformat_index_get_entries_count(stream);
    for (int i = 0; i < entries; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(const_cast<AVStream*>(stream), i);
        // An entry may end exactly at the file's end: position 900 with size 100 passes in a file
        // of 1000 bytes and fails in one of 999.
        if (entry != nullptr && entry->pos + entry->size > fileSize) return true;
    }
    return false;
}

// The average rate comes first, r_frame_rate when there is no average. 0 stands for no usable
// rate, and Check refuses the clip on it.
double FrameRate(const AVStream& stream) {
    const AVRational rate =
        stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

// What decoding every frame found.
struct Decoded {
    // Once this is set, both of Decoder's loops stop, so the first failure is the one reported.
    std::string refusal;
    std::int64_t frames = 0;
    bool firstIsKey = true;
    std::int64_t trailingBlack = 0;
    std::int64_t firstPts = AV_NOPTS_VALUE;
    std::int64_t lastPts = AV_NOPTS_VALUE;
    LumaGrid first;
    LumaGrid last;
};

// Good for one Run per object: it reads format on to its end and adds to result as it goes. format
// is borrowed and must outlive the decoder.
class Decoder {
public:
    Decoder(AVFormatContext& format, int videoIndex) : format(format), videoIndex(videoIndex) {}

    Decoded Run() {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
        codecContext.reset(avcodec_alloc_context3(codec));
        packet.reset(av_packet_alloc());
        frame.reset(av_frame_alloc());
        if (codec == nullptr || !codecContext || !packet || !frame) {
            result.refusal = "this build of FFmpeg cannot decode H.264";
            return result;
        }
        // 0 lets FFmpeg choose the number of threads. Frames may then come out several packets
        // late, which the drain after the loop makes up for.
        codecContext->thread_count = 0;
        if (avcodec_parameters_to_context(codecContext.get(),
                                          format.streams[videoIndex]->codecpar) < 0 ||
            avcodec_open2(codecContext.get(), codec, nullptr) < 0) {
            result.refusal = "the video cannot be decoded";
            return result;
        }
        bool firstPacket = true;
        std::int64_t sent = 0;
        while (result.refusal.empty()) {
            const int code = av_read_frame(&format, packet.get());
            if (code == AVERROR_EOF) break;
            if (code < 0) {
                result.refusal = "the data is cut short or damaged after frame " +
                                 std::to_string(result.frames) + " (" + FfmpegErrorText(code) + ")";
                break;
            }
            if (packet->stream_index == videoIndex) {
                if (firstPacket) result.firstIsKey = (packet->flags & AV_PKT_FLAG_KEY) != 0;
                firstPacket = false;
                // Each packet sent is followed by Receive, which empties the decoder. Without
                // that, avcodec_send_packet could answer EAGAIN, which would be taken here for a
                // frame that does not decode.
                if (avcodec_send_packet(codecContext.get(), packet.get()) < 0) {
                    result.refusal =
                        "frame " + std::to_string(sent) + " (in decoding order) does not decode";
                }
                ++sent;
                Receive();
            }
            av_packet_unref(packet.get());
        }
        // A null packet starts draining, so that frames held back for reordering or by the threads
        // come out too. Without it the count would fall short of the index.
        if (result.refusal.empty()) {
            avcodec_send_packet(codecContext.get(), nullptr);
            Receive();
        }
        return result;
    }

private:
    void Receive() {
        while (result.refusal.empty()) {
            const int code = avcodec_receive_frame(codecContext.get(), frame.get());
            // EAGAIN means the decoder wants another packet, AVERROR_EOF that draining is done.
            // Neither is a failure.
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return;
            if (code < 0) {
                result.refusal =
                    "a frame after frame " + std::to_string(result.frames) + " does not decode";
                return;
            }
            // The decoder can patch over damage and still return the picture as a success, so its
            // error marks are checked as well.
            if (frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT) != 0) {
                result.refusal =
                    "frame " + std::to_string(FrameAt(*frame)) + " does not decode whole";
                return;
            }
            Note(*frame);
            av_frame_unref(frame.get());
        }
    }

    // The frame's place in showing order, from its timestamp.
    std::int64_t FrameAt(const AVFrame& picture) const {
        const AVStream& stream = *format.streams[videoIndex];
        const std::int64_t start = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
        const std::int64_t pts = picture.best_effort_timestamp;
        // Without a timestamp, the number of frames noted so far stands in for the place.
        if (pts == AV_NOPTS_VALUE) return result.frames;
        // With a time base of 1/15360, a start of 0 and 30 frames a second, a timestamp of 1024 is
        // 0.0667 s, and times 30 that rounds to 2: the third frame, as places count from 0.
        const double seconds = static_cast<double>(pts - start) * av_q2d(stream.time_base);
        return std::llround(seconds * FrameRate(stream));
    }

    void Note(const AVFrame& picture) {
        LumaGrid grid = LumaGrid::Of(picture);
        const bool black = grid.mean <= ClipPlayCheck::blackLuma;
        // One brighter picture resets the run, so black in the middle of a clip is not reported:
        // black, bright, black, black ends at 2.
        result.trailingBlack = black ? result.trailingBlack + 1 : 0;
        const std::int64_t pts = picture.best_effort_timestamp;
        if (result.frames == 0) {
            result.first = grid;
            result.firstPts = pts;
        }
        // The first picture's copy has to be made before this move, which gives grid's samples
        // away.
        result.last = std::move(grid);
        result.lastPts = pts;
        ++result.frames;
    }

    AVFormatContext& format;
    int videoIndex;
    std::unique_ptr<AVCodecContext, CodecCloser> codecContext;
    std::unique_ptr<AVPacket, PacketFreer> packet;
    std::unique_ptr<AVFrame, FrameFreer> frame;
    Decoded result;
};

}  // namespace

ClipPlayVerdict ClipPlayCheck::Check(const std::filesystem::path& file, bool asLoop) {
    ClipPlayVerdict verdict;
    std::error_code sizeError;
    const auto fileSize = static_cast<std::int64_t>(std::filesystem::file_size(file, sizeError));
    if (sizeError) {
        verdict.refusal = "cannot be read: " + sizeError.message();
        return verdict;
    }
    AVFormatContext* opened = nullptr;
    // The container is found from the bytes, as a player would meet them, not from the name.
    if (int code = avformat_open_input(&opened, file.c_str(), nullptr, nullptr); code < 0) {
        verdict.refusal = "cannot be opened as media: " + FfmpegErrorText(code);
        return verdict;
    }
    std::unique_ptr<AVFormatContext, FormatCloser> format(opened);
    if (int code = avformat_find_stream_info(format.get(), nullptr); code < 0) {
        verdict.refusal = "its streams cannot be read: " + FfmpegErrorText(code);
        return verdict;
    }
    const int video = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, video, nullptr, 0);
    // This has to refuse a clip without a video stream, since the lines below use video as an
    // index into streams.
    verdict.refusal = ClipAcceptance::Refusal(*format, video, audio);
    if (!verdict.refusal.empty()) return verdict;
    const AVStream& stream = *format->streams[video];
    if (IndexRunsPastTheEnd(&stream, fileSize) ||
        (audio >= 0 && IndexRunsPastTheEnd(format->streams[audio], fileSize))) {
        verdict.refusal = "the file is cut short: its index runs past its end";
        return verdict;
    }
    const double fps = FrameRate(stream);
    if (!std::isfinite(fps) || fps <= 0) {
        verdict.refusal = "the video has no frame rate";
        return verdict;
    }
    const std::int64_t indexed = avformat_index_get_entries_count(&stream);

    Decoded decoded = Decoder(*format, video).Run();
    if (!decoded.refusal.empty()) {
        verdict.refusal = decoded.refusal;
        return verdict;
    }
    if (decoded.frames == 0) {
        verdict.refusal = "no frame decodes";
        return verdict;
    }
    // A stream without index entries offers nothing to compare with, so the count then stands
    // unchecked.
    if (indexed > 0 && decoded.frames != indexed) {
        verdict.refusal = std::to_string(decoded.frames) + " frames decode of the " +
                          std::to_string(indexed) + " its index lists";
        return verdict;
    }
    verdict.facts.frames = decoded.frames;
    verdict.facts.fps = fps;
    verdict.facts.duration = static_cast<double>(decoded.frames) / fps;

    verdict.warnings = ClipAcceptance::Warnings(*format, video, audio);
    if (!decoded.firstIsKey) {
        verdict.warnings.push_back(
            "the first frame is not a key frame: its picture is "
            "incomplete until the next key frame");
    }
    if (decoded.trailingBlack > 0) {
        verdict.warnings.push_back("the last " + std::to_string(decoded.trailingBlack) +
                                   " frame(s) are black");
    }
    if (decoded.firstPts != AV_NOPTS_VALUE && decoded.lastPts != AV_NOPTS_VALUE) {
        // The last timestamp is where the last frame starts, so one frame's length is added: 90
        // frames at 30 a second span 89/30 + 1/30 = 3 s.
        const double spanned =
            static_cast<double>(decoded.lastPts - decoded.firstPts) * av_q2d(stream.time_base) +
            1 / fps;
        // Two frames of slack, about 0.067 s at 30 frames a second, keep small timestamp rounding
        // from raising a warning.
        if (std::abs(spanned - verdict.facts.duration) > 2 / fps) {
            verdict.warnings.push_back(
                "the frames' timestamps span " + Seconds(spanned) + ", but " +
                std::to_string(decoded.frames) + " frames at the frame rate last " +
                Seconds(verdict.facts.duration) + " (the game plays by frame rate)");
        }
    }
    // A single frame is both the first and the last picture, so there is no seam to compare.
    if (asLoop && decoded.frames > 1) {
        const double difference = decoded.last.DifferenceTo(decoded.first);
        if (difference > seamDifference) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "as a loop, its last picture differs strongly from its first (%.0f "
                          "of 255 on average): the seam shows",
                          difference);
            verdict.warnings.push_back(text);
        }
    }
    return verdict;
}

}  // namespace velmora
