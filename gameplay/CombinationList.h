#pragma once
// Reading one entry of an episode's combination list: exactly three decimal digits, tool id,
// zone id and intensity ("132": tool 1, zone 3, Hard). The three loaders of the choice panels
// read the entries by position; an entry of any other form is a fault of the episode data.

#include <string>
#include <string_view>

namespace velmora::CombinationList {

// Whether entry has the three-digit form; logs an error naming the fault when it has not.
bool IsWellFormed(std::string_view entry);

// The tool id as one-character text: the entry without its characters 1 and 2.
inline std::string ToolText(std::string_view entry) {
    return std::string(entry.substr(0, 1));
}
inline int ToolId(std::string_view entry) {
    return entry[0] - '0';
}
// The zone id as one-character text.
inline std::string ZoneText(std::string_view entry) {
    return std::string(entry.substr(1, 1));
}
// The tool-zone key: the entry without its last character.
inline std::string ToolZoneKey(std::string_view entry) {
    return std::string(entry.substr(0, entry.size() - 1));
}
inline int Intensity(std::string_view entry) {
    return entry[2] - '0';
}

}  // namespace velmora::CombinationList
