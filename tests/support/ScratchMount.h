#pragma once
// A small tmpfs mounted over a test's folder, for what only a real file system shows: a full
// disk (a few kilobytes of room) or a read-only folder that even root cannot write. Mounting
// needs the right to (root in a container); Mounted() says whether it worked, and a test
// without it skips rather than pretend.

#include <cstddef>
#include <filesystem>
#include <string>

namespace velmora::testing {

class ScratchMount {
public:
    // Mounts a tmpfs of sizeBytes at folder (made when missing).
    ScratchMount(std::filesystem::path folder, std::size_t sizeBytes);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool Mounted() const { return mounted; }
    const std::string& Why() const { return why; }
    // Remounts read-only or read-write, keeping the files; false when refused.
    bool SetReadOnly(bool readOnly);
    // Remounts with room for sizeBytes in all, keeping the files; false when refused.
    bool Resize(std::size_t sizeBytes);

private:
    std::filesystem::path folder;
    std::size_t sizeBytes;
    bool mounted = false;
    std::string why;
};

}  // namespace velmora::testing
