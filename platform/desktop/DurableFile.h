#pragma once
// Putting a finished file in place so that a crash at any moment leaves either the old file or
// the complete new one: write elsewhere in the same folder, sync the data, rename onto the
// destination (atomic within one file system), sync the folder so the new name is on disk.
//
// Threads: any.

#include <filesystem>

#include "platform/core/Result.h"

namespace velmora {

class DurableFile {
public:
    // Syncs the data of an open descriptor (file names it in errors).
    static Status SyncDescriptor(int descriptor, const std::filesystem::path& file);
    // Syncs the data of the file at path.
    static Status Sync(const std::filesystem::path& file);
    // Renames from onto to, replacing any file there, then syncs to's folder. A failure of
    // that last sync is ignored: the rename has happened and is atomic, it only becomes
    // durable later.
    static Status Replace(const std::filesystem::path& from, const std::filesystem::path& to);
};

}  // namespace velmora
