/*
 * Opens a clip held in memory as a demuxer: the reader feeds a custom AVIO context, which feeds
 * libavformat, with the allowed formats and codecs set before any byte is parsed. What each step
 * makes goes into a member as soon as it exists, so a failure part-way just returns and the
 * destructor frees what there is. Open is for a fresh object, since it sets io and context without
 * releasing earlier ones.
 */
#include "platform/desktop/FfmpegClipInput.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "platform/desktop/ClipAcceptance.h"

namespace velmora {

namespace {

constexpr int IoBufferSize = 32 * 1024;

}  // namespace

const char* FfmpegClipInput::DecoderWhitelist() {
    return ClipAcceptance::codecWhitelist;
}

// The demuxer closes first because it still points at io. The buffer is freed through io->buffer,
// as libavformat may have replaced the one Open allocated.
FfmpegClipInput::~FfmpegClipInput() {
    avformat_close_input(&context);
    if (io != nullptr) av_freep(&io->buffer);
    avio_context_free(&io);
}

Status FfmpegClipInput::Open(std::span<const std::byte> bytes, Probe probe) {
    reader = FfmpegMemoryReader::Over(bytes);
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(IoBufferSize));
    if (buffer == nullptr) return Status::Failure("out of memory");
    io = avio_alloc_context(buffer, IoBufferSize, 0, &reader, &FfmpegMemoryReader::Read, nullptr,
                            &FfmpegMemoryReader::Seek);
    if (io == nullptr) {
        av_free(buffer);
        return Status::Failure("out of memory");
    }
    context = avformat_alloc_context();
    if (context == nullptr) return Status::Failure("out of memory");
    context->pb = io;
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Copies, because libavformat frees these strings together with the context.
    context->format_whitelist = av_strdup(ClipAcceptance::formatWhitelist);
    context->codec_whitelist = av_strdup(ClipAcceptance::codecWhitelist);
    if (context->format_whitelist == nullptr || context->codec_whitelist == nullptr)
        return Status::Failure("out of memory");
    const AVInputFormat* mp4 = av_find_input_format("mov");
    if (mp4 == nullptr) return Status::Failure("this build of FFmpeg cannot read MP4 files");
    // On failure avformat_open_input frees the context and sets it to null.
    if (avformat_open_input(&context, nullptr, mp4, nullptr) < 0) {
        return Status::Failure(
            "the clip's bytes are not a complete MP4 video (the only container packages use)");
    }
    if (probe == Probe::Streams && avformat_find_stream_info(context, nullptr) < 0)
        return Status::Failure("the clip's streams cannot be read");
    return Status::Success();
}

}  // namespace velmora
