#pragma once
// A whole file mapped read-only into memory. The bytes are the file's pages, shared with the
// page cache: nothing is read until it is touched and nothing is ever copied.
//
// NOTE: a mapped file must not be truncated or rewritten in place while mapped (touching a
// page past a shortened end raises SIGBUS). Package files are only ever replaced by renaming
// a new file onto them, which leaves this mapping on the old file's pages.
//
// Threads: the bytes may be read from any thread while the mapping lives.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/core/Result.h"

namespace velmora {

class MappedFile {
public:
    // Maps file; an empty file, a folder or a file that cannot be opened is a failure.
    static Result<MappedFile> Open(const std::filesystem::path& file);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    const std::uint8_t* Data() const { return data; }
    std::size_t Size() const { return size; }

private:
    MappedFile(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
    void Unmap();

    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

}  // namespace velmora
