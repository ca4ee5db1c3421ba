/*
 * Maps a regular, non-empty file read-only and ties the mapping's life to one MappedFile object.
 * Open checks the file through its descriptor before mapping, and closes that descriptor on every
 * path. Moving hands the mapping over, and Unmap, called by the destructor and move assignment,
 * releases it.
 */
#include "platform/desktop/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace velmora {
namespace {

Failure Describe(const std::filesystem::path& file, std::string_view what, int error) {
    return Failure::At(file.string(), std::string(what) + ": " + std::strerror(error));
}

}  // namespace

Result<MappedFile> MappedFile::Open(const std::filesystem::path& file) {
    using Result = velmora::Result<MappedFile>;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Describe(file, "cannot open", errno);

    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Saved first because close may overwrite errno.
        int error = errno;
        ::close(fd);
        return Describe(file, "cannot read its size", error);
    }
    // A folder can be opened read-only too, so it has to be turned away here.
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return Result::FailureAt(file.string(), "not a regular file");
    }
    // mmap refuses a length of zero, so an empty file gets its own message.
    if (status.st_size == 0) {
        ::close(fd);
        return Result::FailureAt(file.string(), "the file is empty");
    }

    auto size = static_cast<std::size_t>(status.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    int error = errno;
    // The mapping keeps the file's pages; the descriptor is no longer needed.
    ::close(fd);
    if (mapped == MAP_FAILED) return Describe(file, "cannot map", error);
    return Result::Success(MappedFile(static_cast<const std::uint8_t*>(mapped), size));
}

// The source is left null with size 0, so its destructor unmaps nothing.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this check a self-move would unmap the very bytes it is meant to keep.
    if (this != &other) {
        Unmap();
        data = std::exchange(other.data, nullptr);
        size = std::exchange(other.size, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    Unmap();
}

void MappedFile::Unmap() {
    if (data != nullptr) ::munmap(const_cast<std::uint8_t*>(data), size);
    data = nullptr;
    size = 0;
}

}  // namespace velmora
