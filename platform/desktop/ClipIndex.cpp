/*
 * Counts the index entries of an MP4's first video stream by letting libavformat parse the bytes
 * from memory. VideoFrames turns away bytes that do not start like an MP4, then wraps the rest in
 * a Reader whose Read and Seek are the callbacks of a custom AVIOContext. Opening the format pulls
 * the header through those callbacks, and the entry count is taken before the context is closed.
 * Reader, buffer and I/O context live for one call, so calls share no state.
 */
#include "platform/desktop/ClipIndex.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/desktop/ClipAcceptance.h"

namespace velmora::ClipIndex {
namespace {

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::int64_t position = 0;

    // Hands over at most what is left: with 100 bytes left and 32768 asked for, it copies 100, and
    // the next call returns AVERROR_EOF. The end has to be told by that code, not by 0.
    static int Read(void* opaque, std::uint8_t* buffer, int size) {
        auto* self = static_cast<Reader*>(opaque);
        const auto left = static_cast<std::int64_t>(self->bytes.size()) - self->position;
        if (left <= 0) return AVERROR_EOF;
        const auto count = static_cast<int>(std::min<std::int64_t>(left, size));
        std::memcpy(buffer, self->bytes.data() + self->position, static_cast<std::size_t>(count));
        self->position += count;
        return count;
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<Reader*>(opaque);
        const auto size = static_cast<std::int64_t>(self->bytes.size());
        // AVSEEK_SIZE only asks for the length, so the position must stay as it is.
        if ((whence & AVSEEK_SIZE) != 0) return size;
        std::int64_t target = offset;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                break;
            case SEEK_CUR:
                target += self->position;
                break;
            case SEEK_END:
                target += size;
                break;
            default:
                return -1;
        }
        // Seeking to exactly the end is allowed, and the next Read then reports the end. A refused
        // seek leaves the position unchanged.
        if (target < 0 || target > size) return -1;
        self->position = target;
        return target;
    }
};

constexpr int bufferSize = 32 * 1024;

// Whether the bytes open with an MP4 box (its type at bytes 4 to 8), so that other bytes never
// reach the demuxer, which would only log its complaint.
bool StartsLikeMp4(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8) return false;
    const std::string_view type(reinterpret_cast<const char*>(bytes.data()) + 4, 4);
    for (std::string_view box : {"ftyp", "moov", "mdat", "free", "skip", "wide"}) {
        if (type == box) return true;
    }
    return false;
}

}  // namespace

std::optional<std::int64_t> VideoFrames(std::span<const std::uint8_t> bytes) {
    const AVInputFormat* mp4 = av_find_input_format("mov");
    if (mp4 == nullptr || !StartsLikeMp4(bytes)) return std::nullopt;
    Reader reader{bytes};
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(bufferSize));
    if (buffer == nullptr) return std::nullopt;
    AVIOContext* io =
        avio_alloc_context(buffer, bufferSize, 0, &reader, &Reader::Read, nullptr, &Reader::Seek);
    if (io == nullptr) {
        av_free(buffer);
        return std::nullopt;
    }
    AVFormatContext* format = avformat_alloc_context();
    std::optional<std::int64_t> frames;
    if (format != nullptr) {
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        format->format_whitelist = av_strdup(ClipAcceptance::formatWhitelist);
        // The header alone: the index of an MP4 is in its header, nothing is decoded.
        if (format->format_whitelist != nullptr &&
            avformat_open_input(&format, nullptr, mp4, nullptr) >= 0) {
            for (unsigned i = 0; i < format->nb_streams; ++i) {
                const AVStream* stream = format->streams[i];
                if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
                const int entries = avformat_index_get_entries_count(stream);
                // An empty index leaves frames unset, so the caller gets none instead of 0.
                if (entries > 0) frames = entries;
                break;
            }
            avformat_close_input(&format);
        } else {
            // A failed open frees the context itself.
            format = nullptr;
        }
    }
    // Freed through io->buffer and not the local pointer, because libavformat may have replaced
    // the buffer allocated above.
    av_freep(&io->buffer);
    avio_context_free(&io);
    return frames;
}

}  // namespace velmora::ClipIndex
