// The layout check on small scenes: for each rule a scene that shows the fault and must be
// caught, next to one that looks right and must pass. Texts are measured by the renderer's own
// painter, so "does not fit" means what the player would see.

#include "platform/ui/LayoutCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/desktop/RenderedLayoutCheck.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "support/TempFolder.h"
#include "ui/UiFixture.h"

namespace velmora::testing {
namespace {

// Small scenes on a canvas: a UI object with point anchors at its parent's centre.
RectTransform* Box(const std::string& name, RectTransform* parent, Vector2 size, Vector2 at) {
    // Objects made later become later siblings under the same parent, and later siblings are drawn
    // on top. The cover and overlap scenes below depend on this, so the order of their calls is
    // part of the scene.
    GameObject* object = GameObject::CreateWith<RectTransform>(name, &parent->gameObject());
    RectTransform* rect = RectTransform::Of(object);
    // The size delta is the box's own size only because the anchors are a point. With stretched
    // anchors it would be added to the parent's size.
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect;
}

Image* MakeImage(const std::string& name, RectTransform* parent, Vector2 size, Vector2 at = {},
                 float alpha = 1) {
    auto* image = Box(name, parent, size, at)->gameObject().AddComponent<Image>();
    // The tint is deliberately not white: an image whose picture is missing is reported when it is
    // white and accepted with this tint, so scenes about pictures set the colour themselves.
    image->color = Color(0.2f, 0.3f, 0.4f, alpha);
    return image;
}

Text* MakeLabel(const std::string& name, RectTransform* parent, const std::string& words,
                Vector2 size, Vector2 at = {}) {
    auto* text = Box(name, parent, size, at)->gameObject().AddComponent<Text>();
    text->text = words;
    // The size is fixed because the boxes in the table are chosen against it: a box 45 high has
    // room for one line of 32 but not for two.
    text->fontSize = 32;
    return text;
}

std::string Listed(const std::vector<LayoutFault>& faults) {
    std::string all;
    for (const LayoutFault& f : faults) all += "\n  " + Describe(f);
    // The text follows "found:" in the failure messages, so an empty list still reads as a
    // sentence and each fault gets a line of its own.
    return all.empty() ? " none" : all;
}

class LayoutCheckTest : public UiTest {
protected:
    std::vector<LayoutFault> Faults() {
        // The scene goes through one frame before the snapshot, so the check sees it as a running
        // game would show it and not as freshly created objects.
        runner.RunFrame();
        RenderedLayoutCheck check;
        // This is an EXPECT because the method returns a value and ASSERT macros only work in void
        // functions. Without the fonts the test is marked as failed but still goes on to the
        // check.
        EXPECT_TRUE(check.Ready()) << "the DejaVu fonts are needed to measure texts";
        return CheckLayout(check.Snapshot());
    }
};

// One row of the table. With no expected rule the scene must give no fault of any kind, and the
// element stays unused; otherwise the pair of rule and element path must be among the faults.
struct RuleCase {
    const char* name;
    // Builds the scene on the canvas.
    std::function<void(RectTransform* canvas)> build;
    // The fault the scene must show, or none at all.
    std::optional<LayoutRule> expected;
    // The element the fault names.
    const char* element;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of RuleCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.name;
}

const char* const longWords = "these words need several lines of a narrow box";

// Each name becomes part of a test name, so it must be unique and made of letters and digits only.
const RuleCase ruleCases[] = {
    {"WrappedLinesDroppedByTheBox",
     [](RectTransform* c) {
         // The words wrap at a width of 200 into several lines, while a height of 45 is less than
         // the 64 that two lines of size 32 take up.
         MakeLabel("Note", c, longWords, {200, 45});
     },
     LayoutRule::TextDoesNotFit, "Canvas/Note"},
    {"WrappedLinesThatFitTheirBox",
     [](RectTransform* c) {
         MakeLabel("Note", c, longWords, {900, 200});
     },
     std::nullopt, ""},
    {"OneLineRunningOutOfAnOverflowingBox",
     [](RectTransform* c) {
         Text* text = MakeLabel("Wide", c, longWords, {200, 45});
         // Without wrapping the height is enough, so this scene tests the width: the single line
         // runs far past 200.
         text->horizontalOverflow = HorizontalWrapMode::Overflow;
     },
     LayoutRule::TextDoesNotFit, "Canvas/Wide"},
    {"ABoxSqueezedToNoHeight",
     [](RectTransform* c) {
         // One side of zero is enough for the fault, whatever the other side is.
         MakeImage("Flat", c, {300, 0});
     },
     LayoutRule::ZeroSize, "Canvas/Flat"},
    {"AWindowClosedByItsScaleIsNotOfNoSize",
     [](RectTransform* c) {
         Image* window = MakeImage("Window", c, {300, 300});
         window->rectTransform()->localScale = {0, 0, 1};
         // The same flat image is a fault in the scene above. Here its parent is scaled to zero,
         // and nothing inside a closed window may be reported.
         MakeImage("Flat", window->rectTransform(), {300, 0}, {}, 1);
     },
     std::nullopt, ""},
    {"APanelHalfOffTheRightEdge",
     [](RectTransform* c) {
         // Centred at 900 and 400 wide, the panel spans 700 to 1100. The next scene spans 500 to
         // 900, so the two hold only while half the canvas width lies between 900 and 1100.
         MakeImage("Panel", c, {400, 100}, {900, 0});
     },
     LayoutRule::OutsideScreen, "Canvas/Panel"},
    {"APanelOnTheScreen",
     [](RectTransform* c) {
         MakeImage("Panel", c, {400, 100}, {700, 0});
     },
     std::nullopt, ""},
    {"ABackdropReachingPastEveryEdge",
     [](RectTransform* c) {
         // Crossing the screen's edges is not a fault by itself: a picture that covers the whole
         // screen may reach past it.
         MakeImage("Backdrop", c, {2400, 1400});
     },
     std::nullopt, ""},
    {"ATextCutByItsClippingParent",
     [](RectTransform* c) {
         Image* viewport = MakeImage("Viewport", c, {160, 200});
         viewport->gameObject()->AddComponent<RectMask2D>();
         Text* text = MakeLabel("Caption", viewport->rectTransform(), "need to complete the level",
                                {120, 60});
         // The box of 120 lies inside the viewport of 160, but the unwrapped words do not. The
         // fault therefore has to come from the extent of the drawn text, not from its rectangle.
         text->horizontalOverflow = HorizontalWrapMode::Overflow;
     },
     LayoutRule::OutsideClip, "Canvas/Viewport/Caption"},
    {"ATextMovingThroughAViewport",
     [](RectTransform* c) {
         Image* viewport = MakeImage("Viewport", c, {160, 200});
         viewport->gameObject()->AddComponent<RectMask2D>();
         // The box spans 60 to 120 and crosses the viewport's edge at 80, yet this passes. A
         // single digit is narrower than the viewport and can be shown whole at another position,
         // unlike the long caption above.
         MakeLabel("Number", viewport->rectTransform(), "7", {60, 60}, {90, 0});
     },
     std::nullopt, ""},
    {"ATextWithinItsClippingParent",
     [](RectTransform* c) {
         Image* viewport = MakeImage("Viewport", c, {600, 200});
         viewport->gameObject()->AddComponent<RectMask2D>();
         MakeLabel("Caption", viewport->rectTransform(), "locked", {400, 60}, {});
     },
     std::nullopt, ""},
    {"AnImageWhosePictureIsNowhere",
     [](RectTransform* c) {
         Image* image = MakeImage("Photo", c, {200, 200});
         image->color = Color::White();
         image->sprite = std::make_shared<Sprite>("no-such-picture-anywhere", Vector2{200, 200});
     },
     LayoutRule::MissingPicture, "Canvas/Photo"},
    {"ATintedPanelWhoseLookHasNoPictureYet",
     [](RectTransform* c) {
         Image* image = MakeImage("Panel", c, {200, 200});
         // Only the colour differs from the scene before: the tint from MakeImage stays, and a
         // tinted panel without its picture is accepted.
         image->sprite = std::make_shared<Sprite>("no-such-picture-anywhere", Vector2{200, 200});
     },
     std::nullopt, ""},
    {"AnImageWithItsPicture",
     [](RectTransform* c) {
         Image* image = MakeImage("Photo", c, {200, 200});
         image->color = Color::White();
         auto texture = std::make_shared<Texture>("photo", 2, 2);
         // Four pixels of four bytes each make the 16 bytes.
         texture->SetPixels(2, 2, std::vector<std::uint8_t>(16, 200));
         image->sprite = std::make_shared<Sprite>(texture);
     },
     std::nullopt, ""},
    {"TwoTextsOnTheSamePlace",
     [](RectTransform* c) {
         MakeLabel("First", c, "Play", {300, 60});
         // Shifted by 20 and 10, the boxes still share an area of 280 by 50. The fault names the
         // text built first; the second is its partner.
         MakeLabel("Second", c, "Locked", {300, 60}, {20, 10});
     },
     LayoutRule::TextsOverlap, "Canvas/First"},
    {"TwoLinesSetCloseOneUnderTheOther",
     [](RectTransform* c) {
         // Boxes 50 high and 44 apart share a strip of 6, from -3 to 3. Lines set this close must
         // not count as overlapping.
         MakeLabel("Loading", c, "Loading...", {300, 50}, {0, 22});
         MakeLabel("Percent", c, "40%", {300, 50}, {0, -22});
     },
     std::nullopt, ""},
    {"TwoTextsSideBySide",
     [](RectTransform* c) {
         MakeLabel("First", c, "Play", {300, 60}, {-200, 0});
         MakeLabel("Second", c, "Locked", {300, 60}, {200, 0});
     },
     std::nullopt, ""},
    {"ATextUnderAWindowThatHidesItWhole",
     [](RectTransform* c) {
         MakeLabel("Behind", c, "Start Game", {300, 60});
         // The opaque window hides the first text completely, so that text is neither half covered
         // nor in conflict with the one drawn over the window at the same place.
         MakeImage("Window", c, {800, 600});
         MakeLabel("Front", c, "Settings", {300, 60});
     },
     std::nullopt, ""},
    {"TwoTextsMeetingOnlyUnderAWindowBetweenThem",
     [](RectTransform* c) {
         MakeLabel("Behind", c, "Start Game", {300, 60}, {-250, 0});
         MakeImage("Window", c, {400, 400}, {100, 0});
         MakeLabel("Front", c, "Language", {300, 60}, {-60, 0});
     },
     std::nullopt, ""},
    {"ATextHalfUnderALaterPanel",
     [](RectTransform* c) {
         MakeLabel("Laughter", c, "Laughter: 12", {300, 60});
         // The panel spans 50 to 250 and the text's box -150 to 150, so the right third of the box
         // is hidden while the rest stays visible.
         MakeImage("Panel", c, {200, 200}, {150, 0});
     },
     LayoutRule::TextCovered, "Canvas/Laughter"},
    {"ATextUnderAFaintShade",
     [](RectTransform* c) {
         MakeLabel("Laughter", c, "Laughter: 12", {300, 60});
         // The geometry is that of the scene above; only the alpha of 0.2 differs, which leaves
         // the text readable.
         MakeImage("Shade", c, {200, 200}, {150, 0}, 0.2f);
     },
     std::nullopt, ""},
    {"ATextOnItsOwnButton",
     [](RectTransform* c) {
         Image* button = MakeImage("Button", c, {300, 80});
         // A child is drawn after its parent, so the button lies under its caption and does not
         // cover it.
         MakeLabel("Caption", button->rectTransform(), "Play", {280, 60}, {});
     },
     std::nullopt, ""},
};

// The fixture already derives from a GoogleTest test class, so only the parameter interface is
// added; TestWithParam would bring in a second test base.
class LayoutRules : public LayoutCheckTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(LayoutRules, CatchesTheFaultOrPassesTheGoodScene) {
    const RuleCase& c = GetParam();
    c.build(canvasRect);
    const std::vector<LayoutFault> faults = Faults();
    // A good scene is judged strictly: one fault of whatever rule fails it.
    if (!c.expected) {
        EXPECT_TRUE(faults.empty()) << "faults found:" << Listed(faults);
        return;
    }
    // A faulty scene is judged loosely: further faults beside the expected one are tolerated,
    // since one mistake in a layout can break several rules.
    const bool caught = std::any_of(faults.begin(), faults.end(), [&](const LayoutFault& f) {
        return f.rule == *c.expected && f.element == c.element;
    });
    EXPECT_TRUE(caught) << "expected " << LayoutRuleName(*c.expected) << " on " << c.element
                        << "; found:" << Listed(faults);
}

INSTANTIATE_TEST_SUITE_P(Rules, LayoutRules, ::testing::ValuesIn(ruleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutCheckTest, AFaultNamesBothElementsOfAnOverlap) {
    MakeLabel("First", canvasRect, "Play", {300, 60});
    MakeLabel("Second", canvasRect, "Locked", {300, 60}, {10, 0});
    const auto faults = Faults();
    // Exactly one fault means the pair is reported once, not again from the second text's side.
    // The ASSERT also guards the indexing below.
    ASSERT_EQ(faults.size(), 1u) << Listed(faults);
    EXPECT_EQ(faults[0].other, "Canvas/Second");
    EXPECT_NE(Describe(faults[0]).find("texts-overlap: Canvas/First with Canvas/Second"),
              std::string::npos);
}

TEST(LayoutRuleNames, EveryRuleHasANameThatReadsBack) {
    // The list is written by hand, so a new rule is tested here only once it is added.
    for (LayoutRule rule :
         {LayoutRule::TextDoesNotFit, LayoutRule::ZeroSize, LayoutRule::OutsideScreen,
          LayoutRule::OutsideClip, LayoutRule::MissingPicture, LayoutRule::TextsOverlap,
          LayoutRule::TextCovered}) {
        EXPECT_EQ(LayoutRuleNamed(LayoutRuleName(rule)), rule) << LayoutRuleName(rule);
    }
    EXPECT_FALSE(LayoutRuleNamed("no-such-rule"));
}

TEST(LayoutWildcards, StarsMatchAnyRunAndOtherCharactersThemselves) {
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    // The pattern must use up the whole text. In "axxbyyc" the stars of "a*b*c" take "xx" and
    // "yy"; without the final "c" nothing matches the pattern's end. A star may also take nothing,
    // as "*" against the empty text shows.
    for (const Case& c : std::initializer_list<Case>{
             {"main-menu-en-*", "main-menu-en-1920x1080", true},
             {"*-ru-*", "guide-page-2-ru-1280x720", true},
             {"*-ru-*", "guide-page-2-en-1280x720", false},
             {"Canvas/*/Title", "Canvas/MenuPanel/Title", true},
             {"Canvas/*/Title", "Canvas/MenuPanel/Title/Text", false},
             {"*", "", true},
             {"", "x", false},
             {"a*b*c", "axxbyyc", true},
             {"a*b*c", "axxbyy", false},
         }) {
        EXPECT_EQ(WildcardMatch(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
    }
}

TEST(LayoutExceptionsFile, CoversOnlyItsRuleScreenAndElements) {
    const Result<LayoutExceptions> parsed = LayoutExceptions::Parse(R"({"exceptions": [
        {"screen": "level-*", "element": "Canvas/LevelsPanel/*", "rule": "texts-overlap",
         "other": "Canvas/LevelsPanel/LockNote*", "reason": "known fault, being fixed: lock note"}
    ]})");
    ASSERT_EQ(parsed.Error(), "");
    const LayoutExceptions& exceptions = parsed.Value();
    ASSERT_EQ(exceptions.All().size(), 1u);
    // The first star stands for "Play" and the partner's star for "/Text", so a star runs across
    // slashes. Each check after the first changes one thing, the screen, the rule or the partner,
    // and each change alone must end the cover.
    const LayoutFault fault{LayoutRule::TextsOverlap, "Canvas/LevelsPanel/Play",
                            "Canvas/LevelsPanel/LockNote/Text", ""};
    EXPECT_NE(exceptions.Covering("level-open-en-1920x1080", fault), nullptr);
    EXPECT_EQ(exceptions.Covering("main-menu-en-1920x1080", fault), nullptr);
    LayoutFault otherRule = fault;
    otherRule.rule = LayoutRule::TextCovered;
    EXPECT_EQ(exceptions.Covering("level-open-en-1920x1080", otherRule), nullptr);
    LayoutFault otherPartner = fault;
    otherPartner.other = "Canvas/LevelsPanel/Reward";
    EXPECT_EQ(exceptions.Covering("level-open-en-1920x1080", otherPartner), nullptr);
}

TEST(LayoutExceptionsFile, RefusesEntriesWithoutAReasonOrWithAnUnknownRule) {
    struct Case {
        const char* json;
        const char* says;
    };
    for (
        const Case& c : std::initializer_list<Case>{
            {"[]", "array \"exceptions\""},
            {"{\"exceptions\": [{\"screen\": \"*\", \"element\": \"*\", \"rule\": \"zero-size\"}]}",
             "exception 0: needs its \"reason\""},
            {"{\"exceptions\": [{\"screen\": \"*\", \"element\": \"*\", \"rule\": \"ugly\", "
             "\"reason\": \"r\"}]}",
             "\"rule\" must name a rule"},
            {"{\"exceptions\": [{\"element\": \"*\", \"rule\": \"zero-size\", \"reason\": \"r\"}]}",
             "needs the \"screen\""},
        }) {
        const Result<LayoutExceptions> parsed = LayoutExceptions::Parse(c.json);
        const std::string& error = parsed.Error();
        EXPECT_NE(error.find(c.says), std::string::npos) << c.json << " gave: " << error;
        // A refused file keeps no entry: there is nothing but the failure.
        EXPECT_FALSE(parsed.Ok());
    }
}

// A refusal names the entry in its text and places itself at the entry's field, inside the
// file when it comes from one.
TEST(LayoutExceptionsFile, AFaultIsPlacedAtTheEntryAndTheFile) {
    // A valid entry goes first, so the faulty one has index 1 and a position that was always
    // reported as 0 would be noticed.
    const char* const good =
        R"({"screen": "*", "element": "*", "rule": "zero-size", "reason": "r"})";
    const struct {
        std::string entry;
        const char* text;
        const char* place;
    } cases[] = {
        {R"({"screen": "*", "element": "*", "rule": "ugly", "reason": "r"})",
         "exception 1: \"rule\" must name a rule of the check, not \"ugly\"", "exceptions[1].rule"},
        {R"({"screen": "*", "rule": "zero-size", "reason": "r"})",
         "exception 1: needs the \"screen\" and the \"element\" it covers", "exceptions[1]"},
        {R"({"screen": "*", "element": "*", "rule": "zero-size"})",
         "exception 1: needs its \"reason\"", "exceptions[1].reason"},
    };
    TempFolder folder("velmora-layout-exceptions");
    const std::string file = (folder.Path() / "layout-exceptions.json").string();
    for (const auto& c : cases) {
        const std::string json = std::string(R"({"exceptions": [)") + good + ", " + c.entry + "]}";
        const Result<LayoutExceptions> parsed = LayoutExceptions::Parse(json);
        ASSERT_FALSE(parsed.Ok()) << c.entry;
        EXPECT_EQ(parsed.Error(), c.text);
        EXPECT_EQ(parsed.Problem().Place(), c.place);

        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it. Opening it again also truncates what the previous case
        // left.
        std::ofstream(file, std::ios::binary) << json;
        const Result<LayoutExceptions> loaded = LayoutExceptions::Load(file);
        ASSERT_FALSE(loaded.Ok()) << c.entry;
        EXPECT_EQ(loaded.Error(), file + ": " + c.text);
        EXPECT_EQ(loaded.Problem().Place(), file + ": " + c.place);
    }
    const std::string absent = (folder.Path() / "absent.json").string();
    const Result<LayoutExceptions> missing = LayoutExceptions::Load(absent);
    ASSERT_FALSE(missing.Ok());
    // The message already contains the path, so it is not put in front as it is for faults in the
    // content.
    EXPECT_EQ(missing.Error(), "cannot read " + absent);
    EXPECT_EQ(missing.Problem().Place(), absent);

    std::ofstream(file, std::ios::binary) << "[]";
    const Result<LayoutExceptions> notAnObject = LayoutExceptions::Load(file);
    EXPECT_EQ(notAnObject.Error(),
              file + ": the exceptions file must be an object with an array \"exceptions\"");
    // The fault concerns the document as a whole, so its place is the file alone, with no entry
    // after it.
    EXPECT_EQ(notAnObject.Problem().Place(), file);
}

}  // namespace
}  // namespace velmora::testing
