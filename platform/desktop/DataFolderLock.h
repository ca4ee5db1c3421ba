#pragma once
// One game per data folder: the store, the packages and the analytics file are written by one
// process only. The lock is an flock() on "velmora.lock" in the folder (on the folder itself
// when no file can be made there, as in a read-only folder), so the system drops it when the
// holder ends in any way, a SIGKILL included, and no stale lock is ever left behind.

#include <filesystem>
#include <string>

namespace velmora {

class DataFolderLock {
public:
    static constexpr const char* fileName = "velmora.lock";

    enum class Outcome { Held, HeldElsewhere, Failed };

    // Takes the lock without waiting; the folder is made when missing.
    static DataFolderLock Take(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    Outcome outcome() const { return result; }
    // Why the lock was not taken; empty when held.
    const std::string& error() const { return problem; }

private:
    DataFolderLock(int descriptor, Outcome result, std::string problem);

    int descriptor = -1;
    Outcome result = Outcome::Failed;
    std::string problem;
};

}  // namespace velmora
