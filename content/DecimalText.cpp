/*
 * Reads decimal integers with std::from_chars; the tolerant reader only strips what it allows and
 * then hands over to the strict one, which alone refuses overflow.
 */
#include "content/DecimalText.h"

#include <charconv>
#include <system_error>

namespace velmora {

std::optional<int> ParseWholeInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // "12a" converts to 12 but stops at the "a", short of the end, so it is refused.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<int> ParseShownInt(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return ParseWholeInt(text);
}

}  // namespace velmora
