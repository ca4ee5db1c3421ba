#pragma once
// Writes content packages (see PackageManifest for the format): every entry stored with libzip,
// manifest.json first, the clips in the order given. The output appears atomically: the
// archive is written to "<out>.tmp", read back, synced and renamed onto out, so out is either
// its previous file or a complete package, and a failed write leaves nothing behind.
//
// Entries carry a fixed modification time, so the same clips always give the same bytes (and
// the same SHA-256 for the episode data).
//
// Threads: any; two writers must not share an output path.

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Result.h"
#include "platform/services/PackageManifest.h"

namespace velmora {

// A clip to pack. The video facts are the caller's (velmora-pack probes them with libavformat;
// tests state them); the entry name, size and SHA-256 come from the source file.
struct PackageWriterClip {
    std::string name;              // asset name
    std::filesystem::path source;  // the clip's file; its file name becomes the entry name
    std::int64_t frames = 0;
    double fps = 0;
    double duration = 0;
};

// One entry of a raw archive: a file to copy, or the bytes themselves.
struct ArchiveEntry {
    std::string name;
    std::variant<std::filesystem::path, std::string> content;
};

class PackageWriter {
public:
    // Packs clips into out and returns the manifest written. The package is opened again with
    // every hash checked before it is renamed into place, so a source that changed while it
    // was packed fails the write instead of shipping.
    static Result<PackageManifest> Write(const std::filesystem::path& out,
                                         const std::vector<PackageWriterClip>& clips);

    // Writes exactly these entries, stored, in this order, with no check of names or contents:
    // the means to make any archive, damaged ones included (tests build hostile packages with
    // it). Atomic like Write. At least one entry.
    static Status WriteArchive(const std::filesystem::path& out,
                               const std::vector<ArchiveEntry>& entries);

private:
    static Status WriteZip(const std::filesystem::path& file,
                           const std::vector<ArchiveEntry>& entries);
};

}  // namespace velmora
