#include "platform/desktop/ZipContentPackageOpener.h"

#include <span>
#include <string>

#include "platform/desktop/ClipIndex.h"
#include "platform/desktop/ZipContentPackage.h"

namespace velmora {
namespace {

// The first clip whose manifest frame count differs from its own index, as an error; empty
// when every count agrees.
std::string FrameCountMismatch(const ContentPackage& package) {
    for (const ManifestClip& entry : package.Clips()) {
        const std::optional<PackageClip> clip = package.FindClip(entry.name);
        if (!clip) continue;
        const std::optional<std::int64_t> indexed =
            ClipIndex::VideoFrames(std::span(clip->bytes.data, clip->bytes.size));
        if (indexed && *indexed != entry.frames) {
            return "clip " + entry.name + ": the manifest says " + std::to_string(entry.frames) +
                   " frames, its index lists " + std::to_string(*indexed);
        }
    }
    return {};
}

}  // namespace

Result<std::shared_ptr<ContentPackage>> ZipContentPackageOpener::Open(
    const std::filesystem::path& file, HashCheck check, const OpenProgress& progress) const {
    using Result = velmora::Result<std::shared_ptr<ContentPackage>>;
    velmora::Result<std::shared_ptr<ZipContentPackage>> opened =
        ZipContentPackage::Open(file, check, progress);
    if (!opened) return opened.Problem();
    if (std::string mismatch = FrameCountMismatch(*opened.Value()); !mismatch.empty()) {
        return Result::Failure(file.string() + ": " + mismatch);
    }
    return Result::Success(std::move(opened.Value()));
}

}  // namespace velmora
