#pragma once
// Bytes held in memory read by libavformat as if they were a file: the read and seek calls of
// a custom AVIO context, over bytes that must stay valid while the context reads them.

#include <cstdint>
#include <span>

namespace velmora {

struct FfmpegMemoryReader {
    const std::uint8_t* data = nullptr;
    std::int64_t size = 0;
    std::int64_t position = 0;

    static FfmpegMemoryReader Over(std::span<const std::byte> bytes) {
        return {reinterpret_cast<const std::uint8_t*>(bytes.data()),
                static_cast<std::int64_t>(bytes.size()), 0};
    }

    // The AVIO context's callbacks; opaque is the reader.
    static int Read(void* opaque, std::uint8_t* buffer, int bufferSize);
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);
};

}  // namespace velmora
