#pragma once
// The rich-text subset that labels use: <b>...</b>, <color=#RRGGBB>...</color> or
// <color=#RRGGBBAA>...</color>, <size=N>...</size> (N a whole number of pixels from 1 to 1000), and
// line breaks ("\n"). Tags nest. Anything else that looks like a tag -- an unknown tag, a
// malformed colour or size, a closing tag with nothing open of its kind -- is shown as text,
// as typed. A tag left open lasts to the end of the text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace velmora {

struct TextStyle {
    Color color = Color::White();
    int size = 32;
    bool bold = false;

    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;
    TextStyle style;

    bool operator==(const TextRun&) const = default;
};

// One line of runs; a line may be empty (two line breaks in a row).
struct TextLine {
    std::vector<TextRun> runs;

    bool operator==(const TextLine&) const = default;
};

class RichText {
public:
    // Splits text into lines of styled runs; base is the label's own style. Neighbouring text
    // of one style is one run. With richText false every character is plain text and only line
    // breaks split it.
    static std::vector<TextLine> Parse(std::string_view text, TextStyle base, bool richText = true);
    // The text as the player reads it: recognised tags removed, line breaks kept.
    static std::string Strip(std::string_view text);
};

}  // namespace velmora
