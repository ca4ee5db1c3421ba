#include "content/packages/BundlesDownloadHandler.h"

namespace velmora {

void BundlesDownloadHandler::LoadDataAsync(Component* owner, std::string_view girlName,
                                           std::string_view bundleDownloadUrl) {
    (void)owner;
    if (bundleDownloadUrl.empty()) return;
    requests.push_back({std::string(girlName), std::string(bundleDownloadUrl)});
}

}  // namespace velmora
