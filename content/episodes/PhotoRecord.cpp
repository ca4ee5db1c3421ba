#include "content/episodes/PhotoRecord.h"

#include <charconv>
#include <system_error>

namespace velmora {
namespace {

// A count as Format writes it: decimal digits without a leading zero (except "0" itself).
std::optional<std::size_t> ParseCount(std::string_view text) {
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return count;
}

}  // namespace

PhotoRecord PhotoRecord::Locked(std::size_t count) {
    PhotoRecord record;
    record.unlocked.assign(count, false);
    return record;
}

std::optional<PhotoRecord> PhotoRecord::Parse(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<std::size_t> count = ParseCount(text.substr(0, colon));
    if (!count) return std::nullopt;
    std::string_view flags = text.substr(colon + 1);

    PhotoRecord record;
    if (*count == 0) {
        if (!flags.empty()) return std::nullopt;
        return record;
    }
    // Each flag is one character, so a whole record is exactly 2 * count - 1 characters long;
    // checking that first keeps a huge count from reserving memory for flags that are not there.
    if (*count > flags.size() || flags.size() != 2 * *count - 1) return std::nullopt;
    record.unlocked.reserve(*count);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const char c = flags[i];
        if (i % 2 == 1) {
            if (c != '|') return std::nullopt;
        } else if (c == '0' || c == '1') {
            record.unlocked.push_back(c == '1');
        } else {
            return std::nullopt;
        }
    }
    return record;
}

std::string PhotoRecord::Format() const {
    std::string text = std::to_string(unlocked.size()) + ":";
    for (std::size_t i = 0; i < unlocked.size(); ++i) {
        if (i > 0) text += '|';
        text += unlocked[i] ? '1' : '0';
    }
    return text;
}

bool PhotoRecord::IsUnlocked(std::size_t index) const {
    return index < unlocked.size() && unlocked[index];
}

bool PhotoRecord::Unlock(std::size_t index) {
    if (index >= unlocked.size() || unlocked[index]) return false;
    unlocked[index] = true;
    return true;
}

}  // namespace velmora
