/*
 * Runs one package open on a worker and publishes its outcome to the polling thread. Run feeds
 * progress from the opener's callback, which also carries the stop request back, then stores the
 * result and raises the done flag.
 */
#include "platform/services/ContentPackageLoader.h"

#include <cassert>

namespace velmora {

ContentPackageLoader::ContentPackageLoader(const ContentPackageOpener& opener,
                                           std::filesystem::path file, HashCheck check)
    : file(std::move(file)), worker([this, &opener, check] { Run(opener, check); }) {}

ContentPackageLoader::~ContentPackageLoader() {
    stopRequested.store(true, std::memory_order_relaxed);
    if (worker.joinable()) worker.join();
}

const velmora::Result<std::shared_ptr<ContentPackage>>& ContentPackageLoader::Result() const {
    assert(Done() && "ContentPackageLoader::Result() before Done()");
    return *result;
}

void ContentPackageLoader::Run(const ContentPackageOpener& opener, HashCheck check) {
    OpenProgress report = [this](float fraction) {
        // Openers promise a rising fraction; keeping the maximum protects the bar from one
        // that does not.
        float previous = progress.load(std::memory_order_relaxed);
        // A report of 0.4 after 0.6 leaves 0.6 standing.
        if (fraction > previous) {
            progress.store(fraction < 1 ? fraction : 1, std::memory_order_relaxed);
        }
        return !stopRequested.load(std::memory_order_relaxed);
    };
    // The result must be stored before the release on done; otherwise a thread that sees true
    // could read an unfinished result.
    result.emplace(opener.Open(file, check, report));
    progress.store(1, std::memory_order_relaxed);
    done.store(true, std::memory_order_release);
}

}  // namespace velmora
