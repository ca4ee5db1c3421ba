#pragma once
// One download of CurlDownloader: a worker thread that runs a libcurl transfer into
// "<destination>.part", verifies it, and renames it into place (see Downloader).
//
// The worker only receives: the body goes to a DurableWriter, whose threads write it, hash it
// and sync it while the transfer goes on, so neither the disk nor SHA-256 slows the transfer
// and the sync before the rename finds nearly everything on disk already.
//
// Threads: the worker writes the counters (atomics) and, before it publishes a final state,
// the error text; State() is the acquire that makes the error visible. Cancel() wakes the
// worker's poll (and a wait for the writer) at once, so the destructor (cancel, then join)
// returns within milliseconds, or once a background sync already under way has ended (it
// covers at most DurableWriterOptions::syncEvery bytes).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Result.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/DurableWriter.h"

namespace velmora {

class CurlDownload final : public Download {
public:
    CurlDownload(DownloadRequest request, CurlDownloaderOptions options);
    ~CurlDownload() override;
    CurlDownload(const CurlDownload&) = delete;
    CurlDownload& operator=(const CurlDownload&) = delete;

    DownloadState State() const override { return state.load(std::memory_order_acquire); }
    std::uint64_t BytesReceived() const override {
        return received.load(std::memory_order_relaxed);
    }
    std::optional<std::uint64_t> TotalBytes() const override;
    const std::string& Error() const override { return error; }
    void Cancel() override;

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    Status Fetch(const std::filesystem::path& part);
    Status Transfer(void* easy, const char* errorBuffer);
    Status CheckBody();
    // Called by libcurl with body bytes; returns how many were taken (fewer aborts).
    std::size_t TakeBody(const char* data, std::size_t size, void* easy);

    const DownloadRequest request;
    const CurlDownloaderOptions options;

    std::atomic<DownloadState> state{DownloadState::Running};
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::int64_t> announced{-1};  // Content-Length, -1 while unknown
    std::atomic<bool> cancelRequested{false};
    std::string error;

    // Worker-only state of the transfer in progress (the writer's Abort() excepted).
    DurableWriter body;
    bool bodyStarted = false;
    std::string bodyError;  // why TakeBody refused bytes
    Clock::time_point lastBody;

    std::mutex multiMutex;  // guards multi between the worker and Cancel()
    void* multi = nullptr;

    std::thread worker;  // last: starts once everything above exists
};

}  // namespace velmora
