/*
 * Opens a zip package and adds one check that the package does not make itself: the frame counts.
 * ZipContentPackage::Open does its work first, then CheckFrameCounts reads each clip's index from
 * the mapped bytes, whether or not hashing was asked for.
 */
#include "platform/desktop/ZipContentPackageOpener.h"

#include <span>
#include <string>

#include "platform/desktop/ClipIndex.h"
#include "platform/desktop/ZipContentPackage.h"

namespace velmora {
namespace {

// Each clip's manifest frame count against its own index; fails at the first clip whose count
// differs.
Status CheckFrameCounts(const ContentPackage& package) {
    for (const ManifestClip& entry : package.Clips()) {
        const std::optional<PackageClip> clip = package.FindClip(entry.name);
        if (!clip) continue;
        const std::optional<std::int64_t> indexed =
            ClipIndex::VideoFrames(std::span(clip->bytes.data, clip->bytes.size));
        // A clip without a readable index gives no count and passes. With 240 in the manifest and
        // 239 in the index the package is refused.
        if (indexed && *indexed != entry.frames) {
            return Status::FailureAt("clip " + entry.name,
                                     "the manifest says " + std::to_string(entry.frames) +
                                         " frames, its index lists " + std::to_string(*indexed));
        }
    }
    return Status::Success();
}

}  // namespace

Result<std::shared_ptr<ContentPackage>> ZipContentPackageOpener::Open(
    const std::filesystem::path& file, HashCheck check, const OpenProgress& progress) const {
    using Result = velmora::Result<std::shared_ptr<ContentPackage>>;
    velmora::Result<std::shared_ptr<ZipContentPackage>> opened =
        ZipContentPackage::Open(file, check, progress);
    if (!opened) return opened.Problem();
    // This comes after the package has reported progress 1, and it neither reports progress nor
    // can be cancelled.
    if (Status counts = CheckFrameCounts(*opened.Value()); !counts) {
        return counts.Problem().Within(file.string());
    }
    return Result::Success(std::move(opened.Value()));
}

}  // namespace velmora
