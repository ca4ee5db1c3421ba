#pragma once
// The desktop's package opener: every file is a zip package (ZipContentPackage). On top of
// the package's own checks, each clip's frame count in the manifest must be the one its MP4
// index lists: the players go by the manifest's count, so a wrong one would hold a clip's last
// picture for ever or cut it short. A package whose manifest disagrees is refused, like one
// whose bytes do not match their digests (it is damaged or was not made by velmora-pack, which
// measures every count). Clip bytes that are not an indexed MP4 are left to the decoder.

#include "platform/services/ContentPackageOpener.h"

namespace velmora {

class ZipContentPackageOpener final : public ContentPackageOpener {
public:
    Result<std::shared_ptr<ContentPackage>> Open(const std::filesystem::path& file, HashCheck check,
                                                 const OpenProgress& progress) const override;
};

}  // namespace velmora
