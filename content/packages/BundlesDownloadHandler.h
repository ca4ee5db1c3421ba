#pragma once
// Fetches each girl's content package from the content server once, keeps it in the data
// folder and loads its clips into CachedVideos.
//
// The download and package tasks are built with the content packages; for now this records
// which packages the episode cards have asked for.

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Component;

class BundlesDownloadHandler {
public:
    BundlesDownloadHandler() = delete;

    struct Request {
        std::string girlName;
        std::string bundleDownloadUrl;
    };

    // Starts the package task of girlName on owner's frame loop; an empty url asks for nothing.
    static void LoadDataAsync(Component* owner, std::string_view girlName,
                              std::string_view bundleDownloadUrl);

    static const std::vector<Request>& Requests() { return requests; }
    static void ClearRequests() { requests.clear(); }

private:
    static inline std::vector<Request> requests;
};

}  // namespace velmora
