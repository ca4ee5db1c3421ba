/*
 * Holds one process-wide analytics service that Install swaps and Current hands out by reference.
 * The slot starts with a dropping service and a null is replaced by another, so it is never empty
 * between calls.
 */
#include "platform/services/AnalyticsService.h"

namespace velmora {
namespace {

class DroppingAnalytics final : public AnalyticsService {
public:
    void LogEvent(std::string_view) override {}
    void LogEvent(std::string_view, std::string_view, std::string_view) override {}
};

std::unique_ptr<AnalyticsService>& Installed() {
    // Built on first use, so callers need no set-up order.
    static std::unique_ptr<AnalyticsService> service = std::make_unique<DroppingAnalytics>();
    return service;
}

}  // namespace

std::unique_ptr<AnalyticsService> AnalyticsService::Install(
    std::unique_ptr<AnalyticsService> service) {
    if (!service) service = std::make_unique<DroppingAnalytics>();
    std::unique_ptr<AnalyticsService> previous = std::move(Installed());
    Installed() = std::move(service);
    return previous;
}

AnalyticsService& AnalyticsService::Current() {
    return *Installed();
}

}  // namespace velmora
