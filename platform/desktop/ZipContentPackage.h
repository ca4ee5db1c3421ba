#pragma once
// The desktop content package: a zip archive of stored entries, memory-mapped read-only and
// served in place. Opening maps the file, reads the central directory with libzip (which also
// checks that every local header agrees with it), finds each entry's data behind its local
// header, reads and checks manifest.json, and matches the manifest against the archive: every
// clip's entry exists, is stored (neither compressed nor encrypted) and has the manifest's size,
// every entry is a clip of the manifest (or the manifest itself), and, when asked, every
// clip's SHA-256 is the manifest's. A clip's bytes are then a pointer into the mapping; nothing
// is extracted or copied, so opening without hashing costs the same for 10 MB and for 1 GB.
//
// Hostile files are refused with an error, never read out of bounds: every offset comes from
// bounds-checked reads of the mapped bytes. libzip is used only while opening.
//
// Threads: Open may run on any thread (ContentPackageLoader runs it on a worker); an open
// package is immutable and may be read from any thread.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/desktop/MappedFile.h"
#include "platform/services/ContentPackage.h"

namespace velmora {

class ZipContentPackage final : public ContentPackage {
public:
    // Largest manifest accepted; a real one is a few hundred bytes per clip.
    static constexpr std::uint64_t MaximumManifestSize = 16u << 20;
    // Bytes hashed between two progress reports (and cancel checks).
    static constexpr std::size_t HashStep = 4u << 20;

    // Errors start with the file's path. progress may be empty.
    static Result<std::shared_ptr<ZipContentPackage>> Open(const std::filesystem::path& file,
                                                           HashCheck check,
                                                           const OpenProgress& progress = {});

    const PackageManifest& Manifest() const override { return manifest; }
    std::optional<PackageClip> FindClip(std::string_view name) const override;

    // The whole mapped file (for checks that a clip is served in place).
    ClipView MappedBytes() const { return {mapping.Data(), mapping.Size()}; }

private:
    ZipContentPackage(MappedFile mapping, PackageManifest manifest,
                      std::vector<ClipView> clipBytes);

    MappedFile mapping;
    PackageManifest manifest;
    std::vector<ClipView> clipBytes;                            // by manifest index
    std::map<std::string, std::size_t, std::less<>> clipIndex;  // asset name to manifest index
};

}  // namespace velmora
