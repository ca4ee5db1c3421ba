#pragma once
// Opens a content package on a worker thread so that the frame loop keeps running; the main
// thread polls Progress() and Done() once per frame and takes Result() when done.
//
// Threads: the constructor starts the worker. Progress() and Done() may be called from any
// thread. Result() is for the thread that owns the loader, and only once Done() has returned
// true (Done() is the acquire that makes the result visible). The destructor asks a running
// open to stop and waits for the worker; an open stops at its next progress step (hashing
// reads a few megabytes per step), so dropping a loader never waits for a whole package.

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "platform/services/ContentPackageOpener.h"

namespace velmora {

class ContentPackageLoader {
public:
    // opener must outlive the loader.
    ContentPackageLoader(const ContentPackageOpener& opener, std::filesystem::path file,
                         HashCheck check);
    ~ContentPackageLoader();
    ContentPackageLoader(const ContentPackageLoader&) = delete;
    ContentPackageLoader& operator=(const ContentPackageLoader&) = delete;

    // Fraction done, 0 to 1; 1 once done, whether the open succeeded or not.
    float Progress() const { return progress.load(std::memory_order_relaxed); }
    bool Done() const { return done.load(std::memory_order_acquire); }

    // The opened package or the reason it could not be opened. Only once Done().
    const velmora::Result<std::shared_ptr<ContentPackage>>& Result() const;

    const std::filesystem::path& File() const { return file; }

private:
    void Run(const ContentPackageOpener& opener, HashCheck check);

    std::filesystem::path file;
    std::atomic<float> progress{0};
    std::atomic<bool> done{false};
    std::atomic<bool> stopRequested{false};
    std::optional<velmora::Result<std::shared_ptr<ContentPackage>>>
        result;          // written by the worker before done
    std::thread worker;  // last, so it starts after every other member exists
};

}  // namespace velmora
