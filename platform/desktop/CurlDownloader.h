#pragma once
// The desktop downloader on libcurl: each download runs one transfer on its own worker thread
// (see Downloader for what a download stores and when). HTTP, HTTPS and file:// only; a
// redirect may lead to HTTP or HTTPS only, never to a local file.
//
// A transfer is abandoned when connecting takes longer than connectTimeout, when no body byte
// has arrived for stallTimeout (before the first byte or in the middle), when the speed stays
// below lowSpeedLimit bytes per second for lowSpeedTime (libcurl's low-speed check, which
// catches a server that trickles), after maxRedirects redirects, or after totalTimeout when one
// is set.
//
// Threads: Start() from the thread that owns the downloads (see Downloader).

#include <chrono>
#include <memory>

#include "platform/desktop/DurableWriter.h"
#include "platform/services/Downloader.h"

namespace velmora {

struct CurlDownloaderOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds stallTimeout{20'000};
    long lowSpeedLimit = 1024;  // bytes per second
    std::chrono::seconds lowSpeedTime{30};
    long maxRedirects = 5;
    std::chrono::milliseconds totalTimeout{0};  // 0: no limit (a large package on a slow line)
    DurableWriterOptions writing;               // how the body is buffered and synced
};

class CurlDownloader final : public Downloader {
public:
    explicit CurlDownloader(CurlDownloaderOptions options = {});

    std::unique_ptr<Download> Start(DownloadRequest request) override;

    const CurlDownloaderOptions& Options() const { return options; }

private:
    CurlDownloaderOptions options;
};

}  // namespace velmora
