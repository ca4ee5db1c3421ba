#pragma once
// The desktop's package opener: every file is a zip package (ZipContentPackage).

#include "platform/services/ContentPackageOpener.h"

namespace velmora {

class ZipContentPackageOpener final : public ContentPackageOpener {
public:
    IoResult<std::shared_ptr<ContentPackage>> Open(const std::filesystem::path& file,
                                                   HashCheck check,
                                                   const OpenProgress& progress) const override;
};

}  // namespace velmora
