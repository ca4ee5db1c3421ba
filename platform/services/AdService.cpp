/*
 * Holds the one installed ad service and falls back to one that does nothing, so callers of
 * Current() need no null check. Install swaps the service and hands the old one to its caller.
 */
#include "platform/services/AdService.h"

namespace velmora {
namespace {

// Stands in while no service is installed: it never initialises, so nothing is ever shown.
class AbsentAdService final : public AdService {
public:
    void SetDebugMode(bool) override {}
    void Initialize(const std::string&, bool) override {}
    bool IsInitialized() const override { return false; }
    bool IsReady(std::string_view) const override { return false; }
    // Drops the callback without calling it, so no result arrives while this service is in place.
    void Show(std::string_view, ResultCallback) override {}
};

std::unique_ptr<AdService>& Installed() {
    static std::unique_ptr<AdService> service = std::make_unique<AbsentAdService>();
    return service;
}

}  // namespace

std::unique_ptr<AdService> AdService::Install(std::unique_ptr<AdService> service) {
    // Null uninstalls: the absent service takes over, which keeps the pointer that Current()
    // dereferences set.
    if (!service) service = std::make_unique<AbsentAdService>();
    std::unique_ptr<AdService> previous = std::move(Installed());
    Installed() = std::move(service);
    return previous;
}

// After a later Install, this reference lives only as long as the pointer Install returned.
AdService& AdService::Current() {
    return *Installed();
}

}  // namespace velmora
