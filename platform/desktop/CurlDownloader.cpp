#include "platform/desktop/CurlDownloader.h"

#include <curl/curl.h>

#include <cassert>
#include <mutex>

#include "platform/desktop/CurlDownload.h"

namespace velmora {

CurlDownloader::CurlDownloader(CurlDownloaderOptions options) : options(options) {
    // libcurl's global set-up must happen once, before any transfer thread exists; it is
    // never undone, since downloads may outlive any one downloader.
    static std::once_flag initialised;
    std::call_once(initialised, [] {
        [[maybe_unused]] CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        assert(code == CURLE_OK && "curl_global_init failed");
    });
}

std::unique_ptr<Download> CurlDownloader::Start(DownloadRequest request) {
    return std::make_unique<CurlDownload>(std::move(request), options);
}

}  // namespace velmora
