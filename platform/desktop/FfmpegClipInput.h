#pragma once
// A clip's bytes opened by libavformat in place (from memory, through a custom AVIO context),
// limited to the MP4 demuxer and to the H.264 and AAC decoders: outside bytes never reach any
// other demuxer or decoder of FFmpeg. The picture and the sound decoders each open their own
// input on the same bytes, so each reads its stream in its own order.
//
// Threads: one input per thread; the bytes must stay valid while it is open.

extern "C" {
struct AVFormatContext;
struct AVIOContext;
}

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/Result.h"
#include "platform/desktop/FfmpegMemoryReader.h"

namespace velmora {

class FfmpegClipInput {
public:
    // Whether opening also probes the streams by decoding their first packets (what the
    // picture decoder needs to know every stream) or trusts the container's header (enough to
    // decode one stream already known, and much quicker).
    enum class Probe { Streams, HeaderOnly };

    FfmpegClipInput() = default;
    ~FfmpegClipInput();
    FfmpegClipInput(const FfmpegClipInput&) = delete;
    FfmpegClipInput& operator=(const FfmpegClipInput&) = delete;

    // Success, or what is wrong with the bytes.
    Status Open(std::span<const std::byte> bytes, Probe probe = Probe::Streams);

    AVFormatContext* format() const { return context; }
    // The number of bytes the clip has.
    std::int64_t size() const { return reader.size; }
    // The decoders a codec context may open: the input's own list.
    static const char* DecoderWhitelist();

private:
    // The clip's bytes as a file for libavformat.
    FfmpegMemoryReader reader;
    AVIOContext* io = nullptr;
    AVFormatContext* context = nullptr;
};

}  // namespace velmora
