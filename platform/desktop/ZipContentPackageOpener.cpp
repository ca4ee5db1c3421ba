#include "platform/desktop/ZipContentPackageOpener.h"

#include "platform/desktop/ZipContentPackage.h"

namespace velmora {

IoResult<std::shared_ptr<ContentPackage>> ZipContentPackageOpener::Open(
    const std::filesystem::path& file, HashCheck check, const OpenProgress& progress) const {
    IoResult<std::shared_ptr<ZipContentPackage>> opened =
        ZipContentPackage::Open(file, check, progress);
    if (!opened) return IoResult<std::shared_ptr<ContentPackage>>::Failure(opened.Error());
    return IoResult<std::shared_ptr<ContentPackage>>::Success(std::move(opened.Value()));
}

}  // namespace velmora
