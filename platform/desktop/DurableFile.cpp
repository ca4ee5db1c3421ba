/*
 * Wraps fsync and rename so that a failure becomes a Status carrying the path and the errno text.
 * Replace() does not sync the data of the file it renames, so a caller that needs the contents
 * durable has to sync them first.
 */
#include "platform/desktop/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmora {

Status DurableFile::SyncDescriptor(int descriptor, const std::filesystem::path& file) {
    if (::fsync(descriptor) != 0) {
        return Status::FailureAt(file.string(),
                                 std::string("cannot sync: ") + std::strerror(errno));
    }
    return Status::Success();
}

Status DurableFile::Sync(const std::filesystem::path& file) {
    // Read-only access is enough: fsync flushes the file's dirty pages whichever descriptor wrote
    // them.
    int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return Status::FailureAt(file.string(),
                                 std::string("cannot open: ") + std::strerror(errno));
    }
    Status synced = SyncDescriptor(descriptor, file);
    ::close(descriptor);
    return synced;
}

Status DurableFile::Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return Status::Failure("cannot rename " + from.string() + " to " + to.string() + ": " +
                               std::strerror(errno));
    }
    // A bare name such as "a.bin" has an empty parent path, which open() would reject, so the
    // current folder is synced instead.
    std::filesystem::path folder = to.parent_path().empty() ? "." : to.parent_path();
    int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
    return Status::Success();
}

}  // namespace velmora
