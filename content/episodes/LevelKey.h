#pragma once
// The level key: episode signature + "/" + the 0-based decimal level index ("MirelEp1/3" is the
// fourth level of the first episode). Its int value: absent locked, 0 open, 1 won.
//
// Parse is a total function over any text: it splits at the last "/" and accepts only a
// plain decimal index (no sign, no spaces, no leading zeros, within int range), so the key it
// reads back is exactly the key Make wrote.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct LevelKey {
    std::string signature;
    int level = 0;

    static std::string Make(std::string_view signature, int level);
    static std::optional<LevelKey> Parse(std::string_view key);
};

}  // namespace velmora
