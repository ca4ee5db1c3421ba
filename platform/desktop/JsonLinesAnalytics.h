#pragma once
// Analytics events appended to a file as JSON lines, one object per event:
//
//   {"event":"ADS is not Ready!","parameters":{"ID":"rewardedVideo"},"time":"2026-12-23T04:41:07Z"}
//
// The file is opened, appended to and closed for every event, so a crash loses nothing already
// logged and several runs share one file. When analytics is off nothing is written and the
// file is not even created. A write that fails is reported once to the error log; the game
// goes on.
//
// Main thread only.

#include <filesystem>
#include <string_view>

#include "platform/services/AnalyticsService.h"

namespace velmora {

class JsonLinesAnalytics final : public AnalyticsService {
public:
    // The file's name in the data folder.
    static constexpr const char* fileName = "analytics.jsonl";

    JsonLinesAnalytics(std::filesystem::path file, bool enabled);

    void LogEvent(std::string_view eventName) override;
    void LogEvent(std::string_view eventName, std::string_view parameterName,
                  std::string_view parameterValue) override;

    const std::filesystem::path& file() const { return path; }
    bool enabled() const { return isEnabled; }

private:
    void Append(std::string_view eventName, std::string_view parameterName,
                std::string_view parameterValue, bool hasParameter);

    std::filesystem::path path;
    bool isEnabled;
    bool failureReported = false;
};

}  // namespace velmora
