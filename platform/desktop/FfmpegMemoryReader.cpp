/*
 * Serves libavformat's reads and seeks from memory by moving one shared position, which Seek keeps
 * between 0 and size so that Read copies from inside the bytes.
 */
#include "platform/desktop/FfmpegMemoryReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavformat/avformat.h>
}

namespace velmora {

int FfmpegMemoryReader::Read(void* opaque, std::uint8_t* buffer, int bufferSize) {
    auto* self = static_cast<FfmpegMemoryReader*>(opaque);
    std::int64_t left = self->size - self->position;
    // The end needs its own code rather than a count of 0. With 10 bytes left, a larger request
    // gets 10 and the next call lands here.
    if (left <= 0) return AVERROR_EOF;
    int count = static_cast<int>(std::min<std::int64_t>(left, bufferSize));
    std::memcpy(buffer, self->data + self->position, static_cast<std::size_t>(count));
    self->position += count;
    return count;
}

std::int64_t FfmpegMemoryReader::Seek(void* opaque, std::int64_t offset, int whence) {
    auto* self = static_cast<FfmpegMemoryReader*>(opaque);
    // A question about the size, not a move: position stays.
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
    // A target equal to size is allowed; the next read then reports the end.
    if (target < 0 || target > self->size) return AVERROR(EINVAL);
    self->position = target;
    return target;
}

}  // namespace velmora
