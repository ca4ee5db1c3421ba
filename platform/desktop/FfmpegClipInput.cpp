#include "platform/desktop/FfmpegClipInput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "platform/desktop/ClipAcceptance.h"

namespace velmora {

namespace {

constexpr int IoBufferSize = 32 * 1024;

}  // namespace

int FfmpegClipInput::MemoryReader::Read(void* opaque, std::uint8_t* buffer, int bufferSize) {
    auto* self = static_cast<MemoryReader*>(opaque);
    std::int64_t left = self->size - self->position;
    if (left <= 0) return AVERROR_EOF;
    int count = static_cast<int>(std::min<std::int64_t>(left, bufferSize));
    std::memcpy(buffer, self->data + self->position, static_cast<std::size_t>(count));
    self->position += count;
    return count;
}

std::int64_t FfmpegClipInput::MemoryReader::Seek(void* opaque, std::int64_t offset, int whence) {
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

const char* FfmpegClipInput::DecoderWhitelist() {
    return ClipAcceptance::codecWhitelist;
}

FfmpegClipInput::~FfmpegClipInput() {
    avformat_close_input(&context);
    if (io != nullptr) av_freep(&io->buffer);
    avio_context_free(&io);
}

std::string FfmpegClipInput::Open(std::span<const std::byte> bytes, Probe probe) {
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
    context = avformat_alloc_context();
    if (context == nullptr) return "out of memory";
    context->pb = io;
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    context->format_whitelist = av_strdup(ClipAcceptance::formatWhitelist);
    context->codec_whitelist = av_strdup(ClipAcceptance::codecWhitelist);
    if (context->format_whitelist == nullptr || context->codec_whitelist == nullptr)
        return "out of memory";
    const AVInputFormat* mp4 = av_find_input_format("mov");
    if (mp4 == nullptr) return "this build of FFmpeg cannot read MP4 files";
    // On failure avformat_open_input frees the context and sets it to null.
    if (avformat_open_input(&context, nullptr, mp4, nullptr) < 0) {
        return "the clip's bytes are not a complete MP4 video (the only container packages "
               "use)";
    }
    if (probe == Probe::Streams && avformat_find_stream_info(context, nullptr) < 0)
        return "the clip's streams cannot be read";
    return {};
}

}  // namespace velmora
