// presentation/ProgressBar's number formats: counters and bar values, and the multiplier.

#include <gtest/gtest.h>

#include <string>

#include "presentation/ProgressBar.h"

namespace velmora::testing {
namespace {

// Runs tables of values through ProgressBar's text conversions and compares the exact strings,
// then reads labels back into whole numbers. The functions are static, so no scene or frame is
// needed.
struct FormatCase {
    float value;
    const char* text;
};

// Rounding half to even would turn 2.5 into 2 and 36.5 into 36; here they become 3 and 37. A
// negative value that rounds to zero loses its sign, so -0.4 shows as 0.
TEST(NumberFormatTest, WholeNumbersRoundHalvesAwayFromZero) {
    const FormatCase cases[] = {{0, "0"},         {37.5f, "38"},  {37.49f, "37"},    {36.5f, "37"},
                                {2.5f, "3"},      {-2.5f, "-3"},  {-2.49f, "-2"},    {-0.4f, "0"},
                                {0.5f, "1"},      {18.0f, "18"},  {12 * 1.5f, "18"}, {19.5f, "20"},
                                {199.99f, "200"}, {-37.5f, "-38"}};
    for (const FormatCase& c : cases) {
        EXPECT_EQ(ProgressBar::FormatWhole(c.value), c.text) << "value " << c.value;
    }
}

// Halves go away from zero here too: 1.25 gives x1.3 and -1.25 gives x-1.3, with the sign after
// the x. Sums such as 0.7 + 0.1 must not show their float error.
TEST(NumberFormatTest, MultiplierHasAnXAndOneDecimal) {
    const FormatCase cases[] = {{1, "x1.0"},           {1.5f, "x1.5"},   {0, "x0.0"},
                                {3, "x3.0"},           {0.7f, "x0.7"},   {1 - 0.3f, "x0.7"},
                                {0.7f + 0.1f, "x0.8"}, {1.25f, "x1.3"},  {0.05f, "x0.1"},
                                {2.99f, "x3.0"},       {-0.3f, "x-0.3"}, {-1.25f, "x-1.3"}};
    for (const FormatCase& c : cases) {
        EXPECT_EQ(ProgressBar::FormatMultiplier(c.value), c.text) << "value " << c.value;
    }
}

TEST(NumberFormatTest, GeneralFormatKeepsSevenSignificantDigitsWithoutTrailingZeros) {
    const FormatCase cases[] = {{0, "0"},
                                {-0.0f, "0"},
                                {50, "50"},
                                {12.34f, "12.34"},
                                {0.5f, "0.5"},
                                {49.166668f, "49.16667"},
                                {1234567.8f, "1234568"},
                                {0.0001f, "0.0001"},
                                {-2.5f, "-2.5"}};
    for (const FormatCase& c : cases) {
        EXPECT_EQ(ProgressBar::FormatGeneral(c.value), c.text) << "value " << c.value;
    }
}

// The whole text must be a number that fits an int: 12.5 gives 0, not 12, and so does a value too
// large. A result of 0 therefore does not tell a real zero from unreadable text.
TEST(NumberFormatTest, ReadingALabelBackGivesItsWholeNumberOrZero) {
    const std::pair<const char*, int> cases[] = {{"18", 18},  {"-3", -3},        {"+7", 7},
                                                 {"0", 0},    {"", 0},           {"x1.5", 0},
                                                 {"12.5", 0}, {"99999999999", 0}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ProgressBar::ReadWhole(text), value) << "text \"" << text << "\"";
    }
}

}  // namespace
}  // namespace velmora::testing
