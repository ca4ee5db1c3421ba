// The JSON text of enum values as the saved language uses it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/EnumJson.h"

namespace velmora {
namespace {

// With no type given, a scoped enum is stored as int, which sets the limits tested further down.
enum class Language { English = 0, Russian = 1 };
// A uint8_t is a character type to streams and strings, so High must come out as the digits 255
// and not as one byte.
enum class Small : std::uint8_t { Low = 0, High = 255 };
enum class Wide : std::int64_t { Lowest = INT64_MIN, Highest = INT64_MAX };
enum Plain { PlainA = 3 };

TEST(EnumJsonTest, WritesTheUnderlyingNumberAndReadsItBack) {
    EXPECT_EQ(EnumToJson(Language::English), "0");
    EXPECT_EQ(EnumToJson(Language::Russian), "1");
    EXPECT_EQ(EnumToJson(Small::High), "255");
    EXPECT_EQ(EnumToJson(Wide::Lowest), "-9223372036854775808");
    EXPECT_EQ(EnumToJson(PlainA), "3");

    for (Language language : {Language::English, Language::Russian}) {
        EXPECT_EQ(EnumFromJson<Language>(EnumToJson(language)), language);
        EXPECT_EQ(EnumFromJson(EnumToJson(language), Language::English, Language::Russian),
                  language);
    }
    EXPECT_EQ(EnumFromJson<Small>(EnumToJson(Small::High)), Small::High);
    EXPECT_EQ(EnumFromJson<Wide>(EnumToJson(Wide::Lowest)), Wide::Lowest);
    // The highest 64-bit value has no exact double, so a reader going through floating point would
    // not return it.
    EXPECT_EQ(EnumFromJson<Wide>(EnumToJson(Wide::Highest)), Wide::Highest);
    EXPECT_EQ(EnumFromJson<Plain>("3"), PlainA);
}

TEST(EnumJsonTest, AcceptsJsonWhitespaceAroundTheNumber) {
    EXPECT_EQ(EnumFromJson<Language>(" 1\n"), Language::Russian);
    EXPECT_EQ(EnumFromJson<Language>("\t0 "), Language::English);
}

TEST(EnumJsonTest, BadTextReadsAsNothing) {
    // Some of these are valid JSON but not plain integers, such as 1.0, 1e0 and true; others, such
    // as 01, +1 and 0x1, are not JSON numbers at all. The long run of digits is too big even for
    // 64 bits.
    const char* texts[] = {"",
                           " ",
                           "Russian",
                           "\"1\"",
                           "1.0",
                           "1e0",
                           "true",
                           "null",
                           "[1]",
                           "{}",
                           "1 2",
                           "1x",
                           "-",
                           "01",
                           "0x1",
                           "+1",
                           "1,",
                           "\"\"",
                           "9223372036854775808123",
                           "{\"Lang\":1}"};
    for (const char* text : texts) {
        EXPECT_EQ(EnumFromJson<Language>(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(EnumJsonTest, NumbersThatDoNotFitTheUnderlyingTypeReadAsNothing) {
    // Each text lies one step outside its type: int ends at 2147483647, and Small at 255.
    EXPECT_EQ(EnumFromJson<Language>("2147483648"), std::nullopt);
    EXPECT_EQ(EnumFromJson<Language>("-2147483649"), std::nullopt);
    EXPECT_EQ(EnumFromJson<Small>("256"), std::nullopt);
    // Cast without a range check, -1 would wrap to 255 and pass for Small::High.
    EXPECT_EQ(EnumFromJson<Small>("-1"), std::nullopt);
    EXPECT_EQ(EnumFromJson<Wide>("9223372036854775808"), std::nullopt);
}

TEST(EnumJsonTest, TheBoundedReadRejectsUndeclaredValues) {
    // Without bounds an undeclared value still fits the type and reads as such.
    EXPECT_EQ(EnumFromJson<Language>("7"), static_cast<Language>(7));
    // With the bounds 0 and 1, the texts 2 and -1 are the nearest misses on either side, and 7 is
    // the value the unbounded read above accepts.
    for (const char* text : {"7", "2", "-1"}) {
        EXPECT_EQ(EnumFromJson(text, Language::English, Language::Russian), std::nullopt) << text;
    }
    // Text that cannot be parsed gives nothing here too, rather than one of the bounds.
    EXPECT_EQ(EnumFromJson("bad", Language::English, Language::Russian), std::nullopt);
}

}  // namespace
}  // namespace velmora
