#pragma once
// Verified downloads into a file: a GET whose body is stored at a destination only when the
// whole transfer succeeded and the bytes are the ones the caller expects.
//
// A download writes into "<destination>.part" beside the destination, checks the size and the
// SHA-256 the request gives (each only when given) and the request's own check, makes the file
// durable and renames it onto the destination, so the destination always holds either its previous
// file or the complete, verified new one, never a part. On any failure (an HTTP status of 400 or
// more, a reset, a stall, too many redirects, a short or a wrong body, a cancel) the part file is
// removed and the destination is left as it was.
//
// Only one download at a time may target a given destination (they would share the part
// file). The destination's folder must exist.
//
// Threads: Start() and the Download's calls are made by the thread that owns the download
// (the main thread, which polls once per frame); the transfer itself runs on a worker thread.
// State(), BytesReceived() and TotalBytes() may also be read from any thread. Error() is valid
// once State() has returned Failed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Result.h"

namespace velmora {

struct DownloadRequest {
    std::string url;                            // http://, https:// or file://
    std::filesystem::path destination;          // file to store the body in
    std::optional<std::uint64_t> expectedSize;  // body size in bytes, when known
    std::string expectedSha256;                 // 64 hex digits; empty: not checked
    // A last check of the complete part file (for a package: that it opens and matches its
    // manifest), run on the worker thread after the size and SHA-256 and before the rename; a
    // failure fails the download with its text. Empty: no further check.
    std::function<Status(const std::filesystem::path& part)> verify;
};

enum class DownloadState { Running, Succeeded, Failed };

class Download {
public:
    // Destroying a running download cancels it and waits for its worker to let go, which takes
    // milliseconds (longer only while a host name lookup is under way); nothing is stored then.
    virtual ~Download() = default;

    virtual DownloadState State() const = 0;
    // Body bytes received so far.
    virtual std::uint64_t BytesReceived() const = 0;
    // The body's size: announced by the server, else the expected size, else nothing.
    virtual std::optional<std::uint64_t> TotalBytes() const = 0;
    // Why the download failed; only once State() is Failed.
    virtual const std::string& Error() const = 0;
    // Stops a running download; it then fails with the error "cancelled". No effect once done.
    virtual void Cancel() = 0;

    // Fraction received, 0 to 1; 0 while the size is unknown, 1 once succeeded.
    float Progress() const {
        if (State() == DownloadState::Succeeded) return 1;
        std::optional<std::uint64_t> total = TotalBytes();
        if (!total || *total == 0) return 0;
        double fraction = static_cast<double>(BytesReceived()) / static_cast<double>(*total);
        return static_cast<float>(fraction < 1 ? fraction : 1);
    }
};

class Downloader {
public:
    virtual ~Downloader() = default;

    // Starts the transfer at once. The returned download may outlive the downloader.
    virtual std::unique_ptr<Download> Start(DownloadRequest request) = 0;
};

}  // namespace velmora
