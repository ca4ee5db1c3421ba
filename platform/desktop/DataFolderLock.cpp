#include "platform/desktop/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The lock file, or the folder itself when the file cannot be made (a read-only folder still
// takes a lock on its own descriptor, so two games on it still exclude each other).
int OpenLockTarget(const fs::path& folder) {
    const fs::path file = folder / DataFolderLock::fileName;
    int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor >= 0) return descriptor;
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

DataFolderLock DataFolderLock::Take(const fs::path& folder) {
    std::error_code made;
    fs::create_directories(folder, made);
    const int descriptor = OpenLockTarget(folder);
    if (descriptor < 0) {
        return {-1, Outcome::Failed,
                "the data folder \"" + folder.string() +
                    "\" cannot be opened: " + std::strerror(errno)};
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return {descriptor, Outcome::Held, {}};
    const int error = errno;
    ::close(descriptor);
    if (error == EWOULDBLOCK) {
        return {-1, Outcome::HeldElsewhere,
                "the game is already running with the data folder \"" + folder.string() + "\""};
    }
    return {
        -1, Outcome::Failed,
        "the data folder \"" + folder.string() + "\" cannot be locked: " + std::strerror(error)};
}

DataFolderLock::DataFolderLock(int descriptor, Outcome result, std::string problem)
    : descriptor(descriptor), result(result), problem(std::move(problem)) {}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)),
      result(other.result),
      problem(std::move(other.problem)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (descriptor >= 0) ::close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
        result = other.result;
        problem = std::move(other.problem);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    // Closing the last descriptor of the open file lets go of the flock.
    if (descriptor >= 0) ::close(descriptor);
}

}  // namespace velmora
