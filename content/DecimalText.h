#pragma once
// Integers read from text: saved values, table entries and the numbers the menu shows.

#include <optional>
#include <string_view>

namespace velmora {

// The whole text as a decimal int: an optional "-", then digits, within int range; anything
// else (empty, spaces, a sign "+", other characters, overflow) is no number.
std::optional<int> ParseWholeInt(std::string_view text);

// As ParseWholeInt, with spaces or tabs around the number and a leading "+" allowed: a number
// as a label on screen may show it.
std::optional<int> ParseShownInt(std::string_view text);

}  // namespace velmora
