// The shapes the scene data gives what the screens draw: the shipped files round their panels
// and buttons with the accent rim, elements without a style stay sharp, and a style that
// does not exist or is malformed is refused with a message naming the file and the field.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/DataPath.h"
#include "shell/MenuScene.h"
#include "shell/SceneData.h"

namespace velmora::testing {
namespace {

using Json = nlohmann::json;

// Checks the rounded, rimmed look that the game screen and the menu read from their scene JSON.
// Two tests load the shipped scenes and compare their elements with one expected panel style. The
// other two read the shipped JSON through this helper, spoil one value, and hand the text to the
// parser, which must refuse it with an exact message. Because they start from the shipped files,
// the edited names have to exist there.
Json Shipped(std::string_view file) {
    std::ifstream in(DataPath(file));
    std::ostringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

// Channels are fractions of 255, so 0x93 is 147 / 255, about 0.576.
const Color Accent(0x1D / 255.0f, 0x93 / 255.0f, 0xBA / 255.0f, 1);

// The colour tolerance of 0.001 is smaller than one 8-bit step (1 / 255, about 0.0039), so a
// channel off by a single step fails. The expectations don't stop the test, so one run reports
// every element that differs, told apart by the label.
void ExpectPanelStyle(float cornerRadius, float rimWidth, Color rimColor, const char* what) {
    EXPECT_FLOAT_EQ(cornerRadius, 24) << what;
    EXPECT_FLOAT_EQ(rimWidth, 2) << what;
    EXPECT_NEAR(rimColor.r, Accent.r, 1e-3f) << what;
    EXPECT_NEAR(rimColor.g, Accent.g, 1e-3f) << what;
    EXPECT_NEAR(rimColor.b, Accent.b, 1e-3f) << what;
    EXPECT_EQ(rimColor.a, 1) << what;
}

TEST(SceneStyles, TheShippedGameScreenRoundsItsWindowsAndButtons) {
    const GameSceneData::Result loaded = GameSceneData::Load();
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const GameSceneData& data = loaded.Value();
    // The first entry spells out its type because the list's element type is deduced from it; the
    // bare braces after it convert to that pair.
    for (const auto& [what, box] :
         {std::pair<const char*, const GameSceneData::Box*>{"final card", &data.finalWindow.card},
          {"exit card", &data.exitQuestion.card},
          {"roulette", &data.rouletteWindow},
          {"menu button", &data.menuButton},
          {"replay button", &data.finalWindow.accept}}) {
        ExpectPanelStyle(box->style.cornerRadius, box->style.rimWidth, box->style.rimColor, what);
    }
    // A corner radius of half the width makes the corners meet: a button 100 wide would need at
    // least 50.
    EXPECT_GE(data.toolStyle.cornerRadius, data.toolButtonSize.x / 2) << "round tool buttons";
    EXPECT_EQ(data.finalText.style.rimWidth, 0) << "a text without a style has no rim";
}

TEST(SceneStyles, TheShippedMenuRoundsItsCardsAndButtons) {
    const MenuSceneData::Result loaded = MenuSceneData::Load();
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    for (const char* name : {"card", "startButton", "settingsWindow", "levelsPanel"}) {
        const MenuSceneData::Element& e = loaded.Value().Get(name);
        ExpectPanelStyle(e.cornerRadius, e.rimWidth, e.rimColor, name);
    }
    const MenuSceneData::Element& title = loaded.Value().Get("title");
    EXPECT_EQ(title.cornerRadius, 0);
    EXPECT_EQ(title.rimWidth, 0);
}

// One spoiled scene: the edit is made in place, and the message leaves out the file name, which
// the tests put in front.
struct Mistake {
    const char* what;
    std::function<void(Json&)> make;
    const char* message;
};

TEST(SceneStyles, GameScreenStyleMistakesAreNamed) {
    const Mistake mistakes[] = {
        {"unknown style", [](Json& d) { d["finalWindow"]["card"]["style"] = "glass"; },
         "finalWindow.card.style: names no style of \"styles\""},
        {"style as a number", [](Json& d) { d["menuButton"]["style"] = 1; },
         "menuButton.style: must be the name of a style"},
        {"no styles at all", [](Json& d) { d.erase("styles"); },
         "toolPanel.style: names no style of \"styles\""},
        {"unknown style field", [](Json& d) { d["styles"]["panel"]["shadow"] = 1; },
         "styles.panel.shadow: is not a field here"},
        {"negative radius", [](Json& d) { d["styles"]["button"]["cornerRadius"] = -1; },
         "styles.button.cornerRadius: must be a number within 0 and 10000"},
        {"missing rim colour", [](Json& d) { d["styles"]["round"].erase("rimColor"); },
         "styles.round.rimColor: is missing"},
        {"style not an object", [](Json& d) { d["styles"]["panel"] = 24; },
         "styles.panel: must be an object"},
    };
    for (const Mistake& mistake : mistakes) {
        // Read afresh for each case, so no edit carries over. After the case that erases "styles",
        // a shared document would make the later cases fail for the wrong reason.
        Json document = Shipped(GameSceneData::defaultFile);
        mistake.make(document);
        const GameSceneData::Result data =
            GameSceneData::Parse(document.dump(), "scenes/game.json");
        // Stops the whole test if a spoiled scene is accepted, since there would be no error text
        // to compare; the cases after it don't run.
        ASSERT_FALSE(data.Ok()) << mistake.what;
        EXPECT_EQ(data.Error(), std::string("scenes/game.json: ") + mistake.message)
            << mistake.what;
    }
}

TEST(SceneStyles, MenuStyleMistakesAreNamed) {
    // Menu elements sit under "elements", so their paths start with that key, while the game
    // screen's start at the element itself.
    const Mistake mistakes[] = {
        {"unknown style", [](Json& d) { d["elements"]["card"]["style"] = "glass"; },
         "elements.card.style: names no style of \"styles\""},
        {"unknown style field", [](Json& d) { d["styles"]["panel"]["blur"] = 2; },
         "styles.panel.blur: is not a field here"},
        {"bad rim colour", [](Json& d) { d["styles"]["button"]["rimColor"] = "blue"; },
         "styles.button.rimColor: must be a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
    };
    for (const Mistake& mistake : mistakes) {
        Json document = Shipped(MenuSceneData::defaultFile);
        mistake.make(document);
        const MenuSceneData::Result data =
            MenuSceneData::Parse(document.dump(), "scenes/menu.json");
        ASSERT_FALSE(data.Ok()) << mistake.what;
        EXPECT_EQ(data.Error(), std::string("scenes/menu.json: ") + mistake.message)
            << mistake.what;
    }
}

}  // namespace
}  // namespace velmora::testing
