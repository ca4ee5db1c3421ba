/*
 * Opens a zip package in stages, each relying on what the one before has proved. ZipEntryLayout
 * finds the entries in the mapped bytes, CheckEntries compares them with libzip's reading,
 * ReadManifest parses the manifest, MatchManifest turns its clips into views of the mapping, and
 * VerifyHashes optionally checks their digests. The first failure ends the opening. What remains
 * is the mapping, the manifest and the views, with an index by name that FindClip searches.
 */
#include "platform/desktop/ZipContentPackage.h"

#include <zip.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/desktop/Sha256.h"
#include "platform/desktop/ZipEntryLayout.h"

namespace velmora {
namespace {

using Locations = std::vector<ZipEntryLocation>;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// An archive opened by libzip over the mapped bytes (so the file cannot change between the two
// reads of it), closed when it goes out of scope.
class Archive {
public:
    static Result<std::unique_ptr<Archive>> Open(const MappedFile& mapping) {
        using Result = velmora::Result<std::unique_ptr<Archive>>;
        // The error object may own memory, so each way out must release it: Describe does so on
        // the failures, and the success path does it directly.
        zip_error_t error;
        zip_error_init(&error);
        // The 0 tells libzip not to free the buffer. The bytes stay the mapping's, which must
        // therefore outlive the archive.
        zip_source_t* source = zip_source_buffer_create(mapping.Data(), mapping.Size(), 0, &error);
        if (source == nullptr) return Result::Failure(Describe(error));
        zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (archive == nullptr) {
            // libzip takes over the source only when opening succeeds; after a failure it is still
            // ours to free.
            zip_source_free(source);
            return Result::Failure(Describe(error));
        }
        zip_error_fini(&error);
        return Result::Success(std::unique_ptr<Archive>(new Archive(archive)));
    }

    // Discarding closes the archive without trying to write changes, and releases the source with
    // it.
    ~Archive() { zip_discard(archive); }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    zip_t* Get() const { return archive; }

private:
    explicit Archive(zip_t* archive) : archive(archive) {}

    static std::string Describe(zip_error_t& error) {
        std::string text = std::string("not a readable zip archive: ") + zip_error_strerror(&error);
        zip_error_fini(&error);
        return text;
    }

    zip_t* archive;
};

// libzip and the layout walk read the same central directory; any disagreement means a file
// crafted to look different to different readers.
Status CheckEntries(const Archive& archive, const Locations& locations) {
    // Equal counts, and then equal names at each index, make position i in locations the same
    // entry as libzip's index i. ReadManifest depends on that when it opens an entry by its
    // position.
    zip_int64_t count = zip_get_num_entries(archive.Get(), 0);
    if (count < 0 || static_cast<std::uint64_t>(count) != locations.size()) {
        return Status::Failure("the central directory does not read the same twice");
    }
    for (std::size_t i = 0; i < locations.size(); ++i) {
        const ZipEntryLocation& location = locations[i];
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The raw flag asks for the name's bytes as stored, without conversion to UTF-8, since
        // locations holds the stored bytes too. stat.name ends at the first NUL, so a name with a
        // NUL inside does not match.
        if (zip_stat_index(archive.Get(), i, ZIP_FL_ENC_RAW, &stat) != 0 ||
            (stat.valid & ZIP_STAT_NAME) == 0 || location.name != stat.name) {
            return Status::Failure("entry " + std::to_string(i) + " does not read the same twice");
        }
        if (!PackageManifest::IsPlainName(location.name)) {
            return Status::Failure("entry name " + Quoted(location.name) +
                                   " is not a plain name (no path separator, no \"..\")");
        }
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
            return Status::Failure("entry " + Quoted(location.name) + " is encrypted");
        }
        // Bit 0 of the entry's flags marks encryption. It is tested as well as libzip's answer, so
        // either reading is enough to refuse the entry.
        if ((location.flags & 1) != 0) {
            return Status::Failure("entry " + Quoted(location.name) + " is encrypted");
        }
        if (stat.comp_method != ZIP_CM_STORE || location.method != 0) {
            return Status::Failure("entry " + Quoted(location.name) + " is compressed (method " +
                                   std::to_string(stat.comp_method) +
                                   "); packages hold stored entries only");
        }
        // Together the three comparisons make all four sizes equal. A stored entry takes as many
        // bytes in the archive as it holds, and MatchManifest later uses size as the length of the
        // data at dataOffset.
        if (stat.size != stat.comp_size || stat.size != location.size ||
            stat.comp_size != location.compressedSize) {
            return Status::Failure("entry " + Quoted(location.name) + " has inconsistent sizes");
        }
    }
    return Status::Success();
}

// The manifest goes through libzip's reader, which checks the entry's CRC-32 as it reads.
Result<PackageManifest> ReadManifest(const Archive& archive, const Locations& locations) {
    using Result = velmora::Result<PackageManifest>;
    auto found = std::find_if(locations.begin(), locations.end(), [](const ZipEntryLocation& l) {
        return l.name == PackageManifest::EntryName;
    });
    if (found == locations.end()) return Result::Failure("the archive has no manifest.json");
    // Tested before the text is allocated, because the size is whatever the archive claims.
    if (found->size > ZipContentPackage::MaximumManifestSize) {
        return Result::Failure("manifest.json is too large");
    }

    auto index = static_cast<zip_uint64_t>(found - locations.begin());
    zip_file_t* entry = zip_fopen_index(archive.Get(), index, 0);
    if (entry == nullptr) {
        return Result::Failure(std::string("manifest.json: cannot read: ") +
                               zip_strerror(archive.Get()));
    }
    std::string text(found->size, '\0');
    zip_int64_t read = zip_fread(entry, text.data(), text.size());
    char probe;
    // The one-byte probe must find the end of the entry. libzip compares the CRC when it reaches
    // the end of the data, so a mismatch could go unnoticed if reading stopped after the last
    // byte.
    bool atEnd = read == static_cast<zip_int64_t>(text.size()) && zip_fread(entry, &probe, 1) == 0;
    // The message belongs to the open entry, so it is copied before the entry is closed.
    std::string error = atEnd ? "" : std::string(zip_file_strerror(entry));
    zip_fclose(entry);
    if (!atEnd) return Result::Failure("manifest.json: cannot read: " + error);

    velmora::Result<PackageManifest> manifest = PackageManifest::Parse(text);
    if (!manifest) return manifest.Problem().Within(PackageManifest::EntryName);
    return manifest;
}

// Produces one view per manifest clip, in manifest order. VerifyHashes and FindClip use the same
// index for a view and its clip, so a clip may not be skipped here: a missing one fails the whole
// package.
Result<std::vector<ClipView>> MatchManifest(const MappedFile& mapping,
                                            const PackageManifest& manifest,
                                            const Locations& locations) {
    using Result = velmora::Result<std::vector<ClipView>>;
    // One index of the entries by name, so that matching costs one look-up per clip: a
    // package of 65,535 entries opens in about the time of one of a few hundred.
    std::unordered_map<std::string_view, const ZipEntryLocation*> byName;
    byName.reserve(locations.size());
    // The keys are views of the names inside locations, which must not change while the map is in
    // use. ZipEntryLayout::Read has already refused duplicate names, so no entry is dropped by
    // emplace.
    for (const ZipEntryLocation& location : locations) byName.emplace(location.name, &location);
    std::vector<ClipView> views;
    views.reserve(manifest.Clips().size());
    // The manifest does not list itself, so its name is put in first; otherwise the last loop
    // would refuse it as unlisted.
    std::unordered_set<std::string_view> listed{PackageManifest::EntryName};
    listed.reserve(manifest.Clips().size() + 1);
    for (const ManifestClip& clip : manifest.Clips()) {
        auto at = byName.find(clip.entry);
        const ZipEntryLocation* found = at == byName.end() ? nullptr : at->second;
        if (found == nullptr) {
            return Result::Failure("clip " + Quoted(clip.name) + ": entry " + Quoted(clip.entry) +
                                   " is missing from the archive");
        }
        if (found->size != clip.size) {
            return Result::Failure("clip " + Quoted(clip.name) + ": entry " + Quoted(clip.entry) +
                                   " holds " + std::to_string(found->size) +
                                   " bytes, the manifest says " + std::to_string(clip.size));
        }
        // In bounds without a further test: the layout walk checked that compressedSize bytes fit
        // after dataOffset, and CheckEntries that size equals compressedSize.
        views.push_back(
            {mapping.Data() + found->dataOffset, static_cast<std::size_t>(found->size)});
        listed.insert(clip.entry);
    }
    // The opposite direction: each entry must be claimed by the manifest, so an archive cannot
    // carry extra data unnoticed.
    for (const ZipEntryLocation& location : locations) {
        if (!listed.contains(location.name)) {
            return Result::Failure("entry " + Quoted(location.name) +
                                   " is not listed in manifest.json");
        }
    }
    return Result::Success(std::move(views));
}

// Hashes clip after clip in steps of HashStep, with progress measured over the bytes of all clips
// together. A clip of 10 MiB goes in steps of 4, 4 and 2 MiB, and progress may cancel after each
// of them.
Status VerifyHashes(const PackageManifest& manifest, const std::vector<ClipView>& views,
                    const OpenProgress& progress) {
    std::uint64_t total = 0;
    for (const ClipView& view : views) total += view.size;
    std::uint64_t hashed = 0;
    for (std::size_t i = 0; i < views.size(); ++i) {
        Sha256 hash;
        for (std::size_t at = 0; at < views[i].size; at += ZipContentPackage::HashStep) {
            std::size_t length = std::min(ZipContentPackage::HashStep, views[i].size - at);
            hash.Update(views[i].data + at, length);
            hashed += length;
            // total is not zero here, since an empty clip never enters this loop. An empty clip
            // still has its digest compared below.
            if (progress && !progress(static_cast<float>(static_cast<double>(hashed) /
                                                         static_cast<double>(total)))) {
                return Status::Failure("cancelled");
            }
        }
        if (hash.FinishHex() != manifest.Clips()[i].sha256) {
            return Status::Failure("clip " + Quoted(manifest.Clips()[i].name) +
                                   ": SHA-256 does not match the manifest");
        }
    }
    return Status::Success();
}

}  // namespace

Result<std::shared_ptr<ZipContentPackage>> ZipContentPackage::Open(
    const std::filesystem::path& file, HashCheck check, const OpenProgress& progress) {
    using Result = velmora::Result<std::shared_ptr<ZipContentPackage>>;
    const std::string place = file.string();

    velmora::Result<MappedFile> mapping = MappedFile::Open(file);
    if (!mapping) return mapping.Problem();
    const MappedFile& bytes = mapping.Value();

    // The layout is read before libzip sees the file, so a malformed directory fails with the
    // walk's own message.
    velmora::Result<Locations> locations = ZipEntryLayout::Read(bytes.Data(), bytes.Size());
    if (!locations) return locations.Problem().Within(place);
    velmora::Result<std::unique_ptr<Archive>> archive = Archive::Open(bytes);
    if (!archive) return archive.Problem().Within(place);
    if (Status entries = CheckEntries(*archive.Value(), locations.Value()); !entries) {
        return entries.Problem().Within(place);
    }
    velmora::Result<PackageManifest> manifest = ReadManifest(*archive.Value(), locations.Value());
    if (!manifest) return manifest.Problem().Within(place);
    velmora::Result<std::vector<ClipView>> views =
        MatchManifest(bytes, manifest.Value(), locations.Value());
    if (!views) return views.Problem().Within(place);

    if (check == HashCheck::Verify) {
        if (Status hashes = VerifyHashes(manifest.Value(), views.Value(), progress); !hashes) {
            return hashes.Problem().Within(place);
        }
    }
    // Without hashing this is the only progress report and the only chance to cancel.
    if (progress && !progress(1)) return Result::FailureAt(place, "cancelled");

    // The views hold addresses inside the mapping, so they rely on the mapped bytes staying where
    // they are when the MappedFile is moved.
    return Result::Success(std::shared_ptr<ZipContentPackage>(new ZipContentPackage(
        std::move(mapping.Value()), std::move(manifest.Value()), std::move(views.Value()))));
}

ZipContentPackage::ZipContentPackage(MappedFile mapping, PackageManifest manifest,
                                     std::vector<ClipView> clipBytes)
    : mapping(std::move(mapping)), manifest(std::move(manifest)), clipBytes(std::move(clipBytes)) {
    // The parameters have been moved from by now and hide the members of the same name, hence
    // this->.
    for (std::size_t i = 0; i < this->manifest.Clips().size(); ++i) {
        clipIndex.emplace(this->manifest.Clips()[i].name, i);
    }
}

// The result points into this package, both for the bytes and for the manifest clip, so the caller
// must keep the package alive while using it. An unknown name gives nullopt.
std::optional<PackageClip> ZipContentPackage::FindClip(std::string_view name) const {
    auto found = clipIndex.find(name);
    if (found == clipIndex.end()) return std::nullopt;
    return PackageClip{clipBytes[found->second], &manifest.Clips()[found->second]};
}

}  // namespace velmora
