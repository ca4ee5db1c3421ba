/*
 * Joins a signature and a level index into one text key and splits such a key again, refusing an
 * index with a sign, a leading zero or a value beyond int.
 */
#include "content/episodes/LevelKey.h"

#include <charconv>
#include <system_error>

namespace velmora {

std::string LevelKey::Make(std::string_view signature, int level) {
    return std::string(signature) + "/" + std::to_string(level);
}

std::optional<LevelKey> LevelKey::Parse(std::string_view key) {
    // "a/b/3" gives the signature "a/b" and level 3, so a slash inside the signature survives the
    // round trip.
    const std::size_t slash = key.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view digits = key.substr(slash + 1);
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // Make writes no leading zeros, so "/03" is not a key it wrote.
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    int level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return LevelKey{std::string(key.substr(0, slash)), level};
}

}  // namespace velmora
