// platform/ui/RichText and Text: rich-text tags, malformed tags and text labels.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

// Feeds marked-up strings to the parser and compares the lines it returns, each a list of runs
// that pair a piece of text with its style. Base is the style outside all tags, so a run equal to
// Base proves that no tag reaches it. Parse is tested for styles and line splits, and Strip for
// the plain text that remains when valid tags are taken out. The label test at the end shows that
// Text goes through the same markup, with its own colour, size and boldness in place of Base.
const TextStyle Base{Color::White(), 32, false};

TextStyle With(Color color, int size, bool bold) {
    return {color, size, bold};
}

Color Hex(const char* text) {
    Color c;
    // A mistyped literal fails the test here, instead of quietly being compared as some other
    // colour.
    EXPECT_TRUE(Color::FromHex(text, c)) << text;
    return c;
}

// Lines as "text|text" per line, for compact expectations of where runs split.
std::vector<std::string> RunTexts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& line : lines) {
        std::string joined;
        // The bar goes between runs only, so a line without runs comes out as an empty string.
        for (std::size_t i = 0; i < line.runs.size(); ++i)
            joined += (i > 0 ? "|" : "") + line.runs[i].text;
        out.push_back(joined);
    }
    return out;
}

TEST(RichText, BoldColourAndSizeApplyToTheirRunsAndNest) {
    auto lines = RichText::Parse("<size=31><color=#1B93BA><b>Age:</b></color></size> 19", Base);
    ASSERT_EQ(lines.size(), 1u);
    // Three nested tags around one piece of text make one run; the second is the text after them,
    // with its leading space kept.
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_EQ(lines[0].runs[0], (TextRun{"Age:", With(Hex("#1B93BA"), 31, true)}));
    EXPECT_EQ(lines[0].runs[1], (TextRun{" 19", Base}));
}

TEST(RichText, ColourWithAlphaAndLineBreaksAsTheIrritationInfoUsesThem) {
    auto lines =
        RichText::Parse(": <color=#ff0000ff>7</color>\n   : <color=#ffff00ff>10%</color>", Base);
    EXPECT_EQ(RunTexts(lines), (std::vector<std::string>{": |7", "   : |10%"}));
    EXPECT_EQ(lines[0].runs[1].style.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(lines[1].runs[1].style.color, (Color{1, 1, 0, 1}));
    Color halfBlue = RichText::Parse("<color=#0000FF80>x</color>", Base)[0].runs[0].style.color;
    // Hex 80 is 128, so the alpha is 128 / 255, about 0.502 and not exactly one half.
    EXPECT_NEAR(halfBlue.a, 128.0f / 255, 1e-6);
}

TEST(RichText, LineBreaksKeepEmptyLinesAndStyleCarriesAcrossThem) {
    auto lines = RichText::Parse("<b>a\n\nb</b>\n", Base);
    // Two breaks in a row leave an empty line between them, and a break at the very end opens one
    // more.
    EXPECT_EQ(RunTexts(lines), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_TRUE(lines[2].runs[0].style.bold);
}

TEST(RichText, InnerTagsOverrideOuterOnesUntilTheyClose) {
    auto lines = RichText::Parse("<color=#FF0000>r<color=#00FF00>g</color>r</color>", Base);
    ASSERT_EQ(lines[0].runs.size(), 3u);
    EXPECT_EQ(lines[0].runs[1].style.color, (Color{0, 1, 0, 1}));
    // Closing the inner colour brings back the red around it, not the base white.
    EXPECT_EQ(lines[0].runs[2].style.color, (Color{1, 0, 0, 1}));
}

TEST(RichText, ClosingOutOfOrderClosesThatKindOnly) {
    // The first closing tag ends the bold although the size was opened after it, so y keeps size
    // 20 until its own tag closes.
    auto lines = RichText::Parse("<b><size=20>x</b>y</size>z", Base);
    ASSERT_EQ(lines[0].runs.size(), 3u);
    EXPECT_EQ(lines[0].runs[0].style, With(Color::White(), 20, true));
    EXPECT_EQ(lines[0].runs[1].style, With(Color::White(), 20, false));
    EXPECT_EQ(lines[0].runs[2].style, Base);
}

// Malformed or unknown markup is shown as typed and never takes the rest of the text with it.
struct Malformed {
    const char* text;
    const char* shown;  // what the player reads
};

class RichTextMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(RichTextMalformed, IsShownAsTypedWithoutCrashing) {
    const Malformed& m = GetParam();
    // Strip removes just the tags the parser accepts, so whatever it leaves is what was refused as
    // markup.
    EXPECT_EQ(RichText::Strip(m.text), m.shown) << m.text;
    // A broken tag never swallows a line break: one line per break, plus one.
    std::string text = m.text;
    auto lines = RichText::Parse(text, Base);
    EXPECT_EQ(lines.size(),
              1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')))
        << m.text;
}

// An opening tag without its end still works and is hidden, while a closing tag with nothing open
// stays visible; in the row with two bold ends, the second one is left over. Names are
// case-sensitive, and sizes with a sign, a space, a fraction or too large a number are refused. A
// stray bracket does not spoil a valid tag next to it.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextMalformed,
    ::testing::Values(
        Malformed{"<", "<"}, Malformed{">", ">"}, Malformed{"<>", "<>"}, Malformed{"</>", "</>"},
        Malformed{"a < b > c", "a < b > c"}, Malformed{"<b", "<b"}, Malformed{"<b>open", "open"},
        Malformed{"</b>closed", "</b>closed"}, Malformed{"x</color>", "x</color>"},
        Malformed{"<i>it</i>", "<i>it</i>"}, Malformed{"<B>up</B>", "<B>up</B>"},
        Malformed{"<color>c</color>", "<color>c</color>"}, Malformed{"<color=>c", "<color=>c"},
        Malformed{"<color=red>c", "<color=red>c"}, Malformed{"<color=#12345>c", "<color=#12345>c"},
        Malformed{"<color=#1234567>c", "<color=#1234567>c"},
        Malformed{"<color=#GG0000>c", "<color=#GG0000>c"},
        Malformed{"<color=#FF0000FF00>c", "<color=#FF0000FF00>c"},
        Malformed{"<size=>s", "<size=>s"}, Malformed{"<size=0>s", "<size=0>s"},
        Malformed{"<size=-3>s", "<size=-3>s"}, Malformed{"<size=+3>s", "<size=+3>s"},
        Malformed{"<size=3.5>s", "<size=3.5>s"}, Malformed{"<size=1001>s", "<size=1001>s"},
        Malformed{"<size=99999999999>s", "<size=99999999999>s"},
        Malformed{"<size= 30>s", "<size= 30>s"}, Malformed{"<<b>x</b>>", "<x>"},
        Malformed{"<b\n>x", "<b\n>x"}, Malformed{"<b></b></b>", "</b>"},
        Malformed{"<color=#FF0000\n>x", "<color=#FF0000\n>x"}));

TEST(RichText, ATagBrokenByALineBreakStillBreaksTheLine) {
    auto lines = RichText::Parse("<b\n>x", Base);
    // The break falls inside the brackets and still splits the line, so each half is shown on its
    // own line.
    EXPECT_EQ(RunTexts(lines), (std::vector<std::string>{"<b", ">x"}));
}

TEST(RichText, NullBytesAndHighBytesPassThrough) {
    // The length is given because a plain C string would end at the null byte: 14 characters up to
    // the last colour digit, then the null, the bracket and the letter make 17.
    std::string text("<color=#FF0000\0>a", 17);
    text += "\xD0\x9F<b>\xD1\x80</b>";  // Cyrillic around a bold run
    auto lines = RichText::Parse(text, Base);
    std::string joined;
    // The bold tag splits the text into several runs, so they are joined before comparing bytes.
    for (const TextRun& run : lines[0].runs) joined += run.text;
    EXPECT_EQ(joined, std::string("<color=#FF0000\0>a", 17) + "\xD0\x9F\xD1\x80");

    // Padding a colour to the long form with null bytes does not make it a tag.
    std::string padded("<color=#FF0000\0\0>b", 18);
    // With two null bytes the value is nine characters long, the same as a colour with alpha, so a
    // check of the length alone would accept it.
    EXPECT_EQ(RichText::Strip(padded), padded);
}

TEST(RichText, WithRichTextOffEveryTagIsText) {
    auto lines = RichText::Parse("<b>x</b>\ny", Base, false);
    // Line breaks are not tags, so they still split the text with rich text off.
    EXPECT_EQ(RunTexts(lines), (std::vector<std::string>{"<b>x</b>", "y"}));
    EXPECT_EQ(lines[0].runs[0].style, Base);
}

TEST(RichText, ThousandsOfNestedTagsParse) {
    std::string text;
    // 6000 tags are opened and none is closed, so the parser must cope with deep nesting and with
    // open styles at the end of the text.
    for (int i = 0; i < 2000; ++i) text += "<b><size=12><color=#000000>";
    text += "deep";
    auto lines = RichText::Parse(text, Base);
    // Tags with no text between them must not leave empty runs behind.
    ASSERT_EQ(lines[0].runs.size(), 1u);
    EXPECT_EQ(lines[0].runs[0].style, With(Color::Black(), 12, true));
}

class TextLabelTest : public EngineTest {};

TEST_F(TextLabelTest, KeepsItsTextAndDrawsItWithItsOwnBaseStyle) {
    Text* label = GameObject::Create("Label")->AddComponent<Text>();
    label->text = "<b>Age:</b> 19";
    label->fontSize = 40;
    label->color = Color::Black();
    label->fontStyle = FontStyle::Bold;
    EXPECT_EQ(label->text, "<b>Age:</b> 19") << "the game reads labels back as they were set";
    auto lines = label->Lines();
    // The base style is bold already, so the tag changes nothing and the text on both sides of its
    // end has one style.
    ASSERT_EQ(lines[0].runs.size(), 1u) << "bold inside a bold label is one run";
    EXPECT_EQ(lines[0].runs[0], (TextRun{"Age: 19", With(Color::Black(), 40, true)}));

    // The next call to Lines shows the change without the text being set again.
    label->richText = false;
    EXPECT_EQ(label->Lines()[0].runs[0].text, "<b>Age:</b> 19");
}

}  // namespace
}  // namespace velmora::testing
