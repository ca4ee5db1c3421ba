#pragma once
// The analytics service: named events, with or without one text parameter. The game logs only
// fixed event names. Until a service is installed events are dropped.
//
// Threads: main thread only.

#include <memory>
#include <string_view>

namespace velmora {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void LogEvent(std::string_view eventName) = 0;
    virtual void LogEvent(std::string_view eventName, std::string_view parameterName,
                          std::string_view parameterValue) = 0;

    // Makes service the one every later Current() returns and gives back the one it replaces;
    // null restores the one that drops every event.
    static std::unique_ptr<AnalyticsService> Install(std::unique_ptr<AnalyticsService> service);
    // The installed service; valid until the next Install.
    static AnalyticsService& Current();
};

}  // namespace velmora
