#pragma once
// Opens package files for a backend: the desktop maps zip archives (ZipContentPackageOpener);
// other backends may build packages in memory. The game reaches it through
// ContentPackageLoader, which runs Open on a worker thread.

#include <filesystem>
#include <memory>

#include "platform/core/Result.h"
#include "platform/services/ContentPackage.h"

namespace velmora {

class ContentPackageOpener {
public:
    virtual ~ContentPackageOpener() = default;

    // Opens and checks the package in file. Never throws; a file that cannot be opened, is not
    // a package or does not match its manifest gives a failure that names the file and the
    // fault. progress may be empty. Any thread; calls on different threads may overlap.
    virtual Result<std::shared_ptr<ContentPackage>> Open(const std::filesystem::path& file,
                                                         HashCheck check,
                                                         const OpenProgress& progress) const = 0;
};

}  // namespace velmora
