// presentation/IndicatorLayout: the indicator panel's layout values read from scene data.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/DataPath.h"
#include "presentation/IndicatorLayout.h"

namespace velmora::testing {
namespace {

using Json = nlohmann::json;

// Checks loading and validation of the panel's layout, using the shipped file as a valid base.
// ShippedLayout reads that file into a JSON value, tests change this copy in memory, and the
// dumped text goes through IndicatorLayout::Parse, so a reported fault comes from the one change
// made. Parse receives a name only to put it in front of its messages, while Load reads a file.
// Both return a result that is tested with Ok before its value is used.
Json ShippedLayout() {
    // If the file cannot be read, the text stays empty and Json::parse throws, which fails the
    // calling test.
    std::ifstream file(DataPath(IndicatorLayout::defaultFile));
    std::stringstream text;
    text << file.rdbuf();
    return Json::parse(text.str());
}

TEST(IndicatorLayoutTest, TheShippedLayoutLoadsAndKeepsWhatTheAnimationsNeed) {
    auto loaded = IndicatorLayout::Load();
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const IndicatorLayout& layout = loaded.Value();
    EXPECT_EQ(layout.liveFill, 1) << "a game starts at full stamina";
    EXPECT_EQ(layout.counterAlpha, 0) << "the counters rest transparent";
    // The irritation counter has no position field of its own, and Parse rejects one. Its place
    // mirrors the laughter counter through the origin: (-300, 20) would give (300, -20).
    EXPECT_EQ(layout.angerCounter.position, -layout.scoreCounter.position);
    EXPECT_GT(layout.multiplierCircle.position.x, layout.scoreCounter.position.x);
    EXPECT_EQ(layout.multiplierCircle.textColor.a, 1);
}

// StripSize puts the bar's length first: an upright bar of 40 by 700 gives 700 by 40, while a flat
// one of 440 by 36 keeps its order.
TEST(IndicatorLayoutTest, ABarIsLaidAlongItsLengthWhicheverWayItStands) {
    Json json = ShippedLayout();
    json["scoreBar"]["size"] = {40, 700};
    json["scoreBar"]["vertical"] = true;
    json["angerBar"]["size"] = {440, 36};
    // Erasing the field, rather than setting it to false, is what tests the default.
    json["angerBar"].erase("vertical");
    auto parsed = IndicatorLayout::Parse(json.dump(), "t.json");
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    EXPECT_TRUE(parsed.Value().scoreBar.vertical);
    EXPECT_EQ(parsed.Value().scoreBar.StripSize(), Vector2(700, 40));
    EXPECT_FALSE(parsed.Value().angerBar.vertical) << "a bar lies flat unless told otherwise";
    EXPECT_EQ(parsed.Value().angerBar.StripSize(), Vector2(440, 36));
}

// Messages are compared whole: name, path of the field with its array index, then the broken rule.
// Changing the wording or the path format in the parser means changing this table.
TEST(IndicatorLayoutTest, EachFaultIsReportedWithItsField) {
    struct Case {
        std::function<void(Json&)> spoil;
        const char* error;
    };
    const Case cases[] = {
        {[](Json& j) { j["scoreBar"].erase("size"); }, "t.json: scoreBar.size: is missing"},
        {[](Json& j) { j["scoreBar"]["size"][0] = 0; },
         "t.json: scoreBar.size[0]: must be above 0"},
        {[](Json& j) {
             j["panel"]["size"] = {1, 2, 3};
         },
         "t.json: panel.size: must be an array of two numbers"},
        {[](Json& j) { j["liveCircle"]["fillAmount"] = 1.5; },
         "t.json: liveCircle.fillAmount: must lie within 0 and 1"},
        {[](Json& j) { j["counterAlpha"] = -0.1; },
         "t.json: counterAlpha: must lie within 0 and 1"},
        {[](Json& j) { j["scoreText"]["color"] = "red"; },
         "t.json: scoreText.color: must be a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {[](Json& j) { j["angerText"]["fontSize"] = 12.5; },
         "t.json: angerText.fontSize: must be a whole number within 1 and 400"},
        {[](Json& j) { j["angerBar"]["position"][1] = "up"; },
         "t.json: angerBar.position[1]: must be a number"},
        {[](Json& j) { j["extra"] = 1; }, "t.json: extra: is not a field of the indicator layout"},
        {[](Json& j) { j["panel"]["colour"] = "#FFFFFF"; },
         "t.json: panel.colour: is not a field of panel"},
        {[](Json& j) {
             j["angerCounter"]["position"] = {0, 0};
         },
         "t.json: angerCounter.position: is not a field of angerCounter"},
        {[](Json& j) { j.erase("multiplierCircle"); }, "t.json: multiplierCircle: is missing"},
        {[](Json& j) { j["multiplierCircle"]["position"][0] = -500; },
         "t.json: multiplierCircle.position[0]: must lie to the right of scoreCounter.position[0]"},
        {[](Json& j) { j["multiplierCircle"]["textColor"] = "#FFFFFF80"; },
         "t.json: multiplierCircle.textColor: must be opaque"},
        {[](Json& j) { j["scoreBar"]["vertical"] = "yes"; },
         "t.json: scoreBar.vertical: must be true or false"},
        {[](Json& j) { j = Json::array(); }, "t.json: (document): must be an object"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps earlier faults from piling up and hiding the one under
        // test.
        Json json = ShippedLayout();
        c.spoil(json);
        auto parsed = IndicatorLayout::Parse(json.dump(), "t.json");
        // The error is read only after a failed parse, so an accepted layout stops the test here
        // and names the case.
        ASSERT_FALSE(parsed.Ok()) << c.error;
        EXPECT_EQ(parsed.Error(), c.error);
    }
    // Text cut off in the middle has no fields to name, so the message carries only the file name.
    auto notJson = IndicatorLayout::Parse("{\"panel\": ", "t.json");
    EXPECT_EQ(notJson.Error(), "t.json: is not valid JSON");
    // When loading fails, the requested path takes the place of the name.
    auto missing = IndicatorLayout::Load("layouts/no_such_layout.json");
    EXPECT_EQ(missing.Error(), "layouts/no_such_layout.json: cannot be read");
}

}  // namespace
}  // namespace velmora::testing
