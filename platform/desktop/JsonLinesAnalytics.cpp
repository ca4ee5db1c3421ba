/*
 * Turns every event into one JSON object on a line of its own and appends it to the log file. Both
 * LogEvent overloads hand over to Append, which returns at once when analytics is off. Otherwise
 * it builds the line, creates the folder and writes. The one thing remembered between events is
 * whether a failure was already reported.
 */
#include "platform/desktop/JsonLinesAnalytics.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace velmora {
namespace {

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, bool enabled)
    : path(std::move(file)), isEnabled(enabled) {}

void JsonLinesAnalytics::LogEvent(std::string_view eventName) {
    Append(eventName, {}, {}, false);
}

void JsonLinesAnalytics::LogEvent(std::string_view eventName, std::string_view parameterName,
                                  std::string_view parameterValue) {
    Append(eventName, parameterName, parameterValue, true);
}

void JsonLinesAnalytics::Append(std::string_view eventName, std::string_view parameterName,
                                std::string_view parameterValue, bool hasParameter) {
    if (!isEnabled) return;
    nlohmann::json line;
    line["event"] = std::string(eventName);
    // Without a parameter this stays an empty object, so each line has the same three keys.
    line["parameters"] = nlohmann::json::object();
    if (hasParameter) line["parameters"][std::string(parameterName)] = std::string(parameterValue);
    line["time"] = UtcNow();
    // Invalid UTF-8 in a name is replaced rather than thrown: an event must never stop the game.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    // The folder's error is not looked at: if the folder is missing, opening the file fails and
    // the check below reports it.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text;
    // Closing flushes the buffered text, so the check after it sees failed writes as well as a
    // failed open.
    out.close();
    if (!out && !failureReported) {
        failureReported = true;
        Log::Error("Analytics events could not be written to their file");
    }
}

}  // namespace velmora
