/*
 * Mounts a tmpfs over a folder, alters it in place by remounting, and detaches it on destruction;
 * the later steps do nothing unless the first mount worked.
 */
#include "support/ScratchMount.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace velmora::testing {
namespace {

std::string Options(std::size_t sizeBytes) {
    return "size=" + std::to_string(sizeBytes);
}

}  // namespace

ScratchMount::ScratchMount(std::filesystem::path folder, std::size_t sizeBytes)
    : folder(std::move(folder)), sizeBytes(sizeBytes) {
    std::error_code made;
    // The error is not looked at here: if the folder is still missing, the mount fails and fills
    // why.
    std::filesystem::create_directories(this->folder, made);
    const std::string options = Options(sizeBytes);
    if (::mount("tmpfs", this->folder.c_str(), "tmpfs", 0, options.c_str()) == 0) {
        mounted = true;
    } else {
        why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
}

ScratchMount::~ScratchMount() {
    // MNT_DETACH lets the unmount go through even while files below are still open.
    if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
}

bool ScratchMount::SetReadOnly(bool readOnly) {
    if (!mounted) return false;
    const std::string options = Options(sizeBytes);
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", folder.c_str(), "tmpfs", flags, options.c_str()) == 0;
}

bool ScratchMount::Resize(std::size_t newSize) {
    if (!mounted) return false;
    const std::string options = Options(newSize);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT, options.c_str()) != 0) return false;
    // Changed only on success, so a later SetReadOnly passes the size in force.
    sizeBytes = newSize;
    return true;
}

}  // namespace velmora::testing
