/*
 * Builds zip archives under a temporary name and moves them onto the target only when complete.
 * Write describes and hashes the clips, validates the manifest made from them, writes both into
 * the archive, then opens the result again and compares manifests before committing. WriteArchive
 * takes ready-made entries and skips the manifest and the reading back. Both share WriteZip for
 * the contents and Commit for the final step.
 */
#include "platform/desktop/PackageWriter.h"

#include <zip.h>

#include <system_error>

#include "platform/desktop/DurableFile.h"
#include "platform/desktop/Sha256.h"
#include "platform/desktop/ZipContentPackage.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// 2024-01-01 00:00 UTC: any fixed time keeps packages reproducible.
constexpr time_t EntryTime = 1704067200;

// Appends to the whole name rather than replacing the extension: "clips.zip" becomes
// "clips.zip.tmp", in the same folder as the target.
fs::path TemporaryPath(const fs::path& out) {
    return fs::path(out.string() + ".tmp");
}

void RemoveQuietly(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

// A failed zip_open returns no archive to ask for a message, only a code. The text is copied into
// a string before zip_error_fini releases the error it belongs to.
std::string LibzipOpenError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// For bytes in memory, the last argument 0 leaves ownership with the caller: libzip neither copies
// nor frees them. It reads them in zip_close, so the entries must stay alive and unchanged until
// then. For a file, 0 and -1 mean from its start to its end.
zip_source_t* SourceFor(zip_t* archive, const ArchiveEntry& entry) {
    if (const auto* file = std::get_if<fs::path>(&entry.content)) {
        return zip_source_file(archive, file->c_str(), 0, -1);
    }
    const auto& bytes = std::get<std::string>(entry.content);
    return zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
}

Status AddEntry(zip_t* archive, const ArchiveEntry& entry) {
    zip_source_t* source = SourceFor(archive, entry);
    if (source == nullptr) {
        return Status::Failure("entry \"" + entry.name + "\": " + zip_strerror(archive));
    }
    zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive takes over the source only when zip_file_add succeeds; after a failure it is
        // still ours to free.
        zip_source_free(source);
        return Status::Failure("entry \"" + entry.name + "\": " + zip_strerror(archive));
    }
    auto at = static_cast<zip_uint64_t>(index);
    // Entries are stored uncompressed, so a clip's bytes lie in the package just as they are in
    // its file and can be decoded in place from a mapping.
    if (zip_set_file_compression(archive, at, ZIP_CM_STORE, 0) != 0 ||
        zip_file_set_mtime(archive, at, EntryTime, 0) != 0) {
        return Status::Failure("entry \"" + entry.name + "\": " + zip_strerror(archive));
    }
    return Status::Success();
}

Status Commit(const fs::path& temporary, const fs::path& out) {
    // The sync must come before the replacement, so that the final name is not given to contents
    // that may not have reached the disk.
    Status synced = DurableFile::Sync(temporary);
    if (!synced) return synced;
    return DurableFile::Replace(temporary, out);
}

Result<ManifestClip> DescribeClip(const PackageWriterClip& clip) {
    using Result = velmora::Result<ManifestClip>;
    std::error_code error;
    // The error code is not examined here: a missing path, a folder and a failed query all give
    // false and the same message.
    if (!fs::is_regular_file(clip.source, error)) {
        return Result::Failure(clip.source.string() + ": not a readable file");
    }
    std::uintmax_t size = fs::file_size(clip.source, error);
    if (error) return Result::Failure(clip.source.string() + ": " + error.message());
    velmora::Result<std::string> digest = Sha256::HexOfFile(clip.source);
    if (!digest) return digest.Problem();
    return Result::Success(ManifestClip{clip.name, clip.source.filename().string(), clip.frames,
                                        clip.fps, clip.duration, size, digest.Value()});
}

}  // namespace

Result<PackageManifest> PackageWriter::Write(const fs::path& out,
                                             const std::vector<PackageWriterClip>& clips) {
    using Result = velmora::Result<PackageManifest>;
    std::vector<ManifestClip> described;
    // The first clip that cannot be described ends the call before anything is written.
    for (const PackageWriterClip& clip : clips) {
        velmora::Result<ManifestClip> entry = DescribeClip(clip);
        if (!entry) return entry.Problem();
        described.push_back(std::move(entry.Value()));
    }
    PackageManifest manifest(std::move(described));
    if (Status valid = manifest.Validate(); !valid) {
        return Result::Failure("manifest: " + valid.Error());
    }

    std::vector<ArchiveEntry> entries{{std::string(PackageManifest::EntryName), manifest.ToJson()}};
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // Pairs the two lists by index, which relies on the manifest keeping the clips in the
        // order they were described.
        entries.push_back({manifest.Clips()[i].entry, clips[i].source});
    }

    const fs::path temporary = TemporaryPath(out);
    if (Status written = WriteZip(temporary, entries); !written) {
        return written.Problem();
    }
    // Checked while still under the temporary name, so a package that fails to open or verify
    // never replaces an existing one.
    auto readBack = ZipContentPackage::Open(temporary, HashCheck::Verify);
    // The left side must stay first: Value may only be used once readBack is known to have
    // succeeded.
    if (!readBack || readBack.Value()->Manifest() != manifest) {
        RemoveQuietly(temporary);
        return Result::Failure("the written package does not read back: " +
                               (readBack ? std::string("its manifest differs") : readBack.Error()));
    }
    if (Status committed = Commit(temporary, out); !committed) {
        RemoveQuietly(temporary);
        return committed.Problem();
    }
    return Result::Success(std::move(manifest));
}

Status PackageWriter::WriteArchive(const fs::path& out, const std::vector<ArchiveEntry>& entries) {
    const fs::path temporary = TemporaryPath(out);
    Status written = WriteZip(temporary, entries);
    if (!written) return written;
    if (Status committed = Commit(temporary, out); !committed) {
        RemoveQuietly(temporary);
        return committed;
    }
    return Status::Success();
}

Status PackageWriter::WriteZip(const fs::path& file, const std::vector<ArchiveEntry>& entries) {
    // libzip writes nothing at all for an archive without entries.
    if (entries.empty()) {
        return Status::Failure(file.string() + ": an archive needs at least one entry");
    }
    int code = 0;
    // ZIP_TRUNCATE discards the contents of a temporary file left by an earlier run, so old
    // entries do not mix with the new ones.
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        return Status::Failure(file.string() + ": cannot create: " + LibzipOpenError(code));
    }

    for (const ArchiveEntry& entry : entries) {
        if (Status added = AddEntry(archive, entry); !added) {
            // Drops the archive without writing it. The message in added is already a copy, so it
            // outlives the archive.
            zip_discard(archive);
            return Status::Failure(file.string() + ": " + added.Error());
        }
    }
    // zip_close writes the archive (libzip streams the sources into a temporary file of its
    // own and renames it onto file).
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it must be discarded. The message belongs
        // to the archive and is copied before that.
        std::string error = zip_strerror(archive);
        zip_discard(archive);
        RemoveQuietly(file);
        return Status::Failure(file.string() + ": cannot write: " + error);
    }
    return Status::Success();
}

}  // namespace velmora
