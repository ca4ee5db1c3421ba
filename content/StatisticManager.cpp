#include "content/StatisticManager.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace velmora {
namespace {

// The whole text must be a decimal integer (an optional "-", then digits) that fits an int.
std::optional<int> ParseScore(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

StatisticManager::Rows StatisticManager::ParseRows(std::string_view rawStatistic) {
    Rows result;
    if (rawStatistic.empty() || rawStatistic.front() == '|') return result;

    std::int64_t sum = 0;
    std::int64_t entries = 0;
    std::size_t start = 0;
    while (start <= rawStatistic.size()) {
        std::size_t bar = rawStatistic.find('|', start);
        if (bar == std::string_view::npos) bar = rawStatistic.size();
        const std::string_view entry = rawStatistic.substr(start, bar - start);
        start = bar + 1;
        ++entries;
        if (entry.empty()) continue;

        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos) {
            result.damaged = true;
            return result;
        }
        Row row{std::string(entry.substr(0, colon)), std::string(entry.substr(colon + 1))};
        const std::string_view score = entry.substr(colon + 1);
        const std::optional<int> points = ParseScore(score.substr(0, score.find('/')));
        // The row is shown before its score is read, as the list fills row by row.
        result.rows.push_back(std::move(row));
        if (!points) {
            result.damaged = true;
            return result;
        }
        sum += *points;
    }
    result.average = static_cast<int>(sum / entries);
    return result;
}

void StatisticManager::OnCreate() { RegisterSingle(single, this); }

void StatisticManager::Create(std::string_view rawStatistic) {
    Rows parsed = ParseRows(rawStatistic);
    if (parsed.damaged) Log::Error("Statistic row is damaged");
    shownRows = std::move(parsed.rows);
    if (parsed.average) averageText = std::to_string(*parsed.average);
}

}  // namespace velmora
