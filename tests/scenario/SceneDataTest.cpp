// The game screen's scene data: the shipped file loads, and every kind of mistake a designer
// can make in it is refused with one message that names the file and the field.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/DataPath.h"
#include "shell/SceneData.h"

namespace velmora::testing {
namespace {

using Json = nlohmann::json;

// Parses the file anew on every call, so a caller can damage its copy without touching the next
// case. If the file cannot be opened the text stays empty, and Json::parse throws on empty input,
// which fails the calling test.
Json ShippedDocument() {
    std::ifstream file(DataPath(GameSceneData::defaultFile));
    std::ostringstream text;
    text << file.rdbuf();
    return Json::parse(text.str());
}

TEST(GameSceneData, TheShippedFileLoads) {
    const GameSceneData::Result data = GameSceneData::Load();
    // Fatal on failure, because everything after it reads Value().
    ASSERT_TRUE(data.Ok()) << data.Error();
    EXPECT_FLOAT_EQ(data.Value().orthographicSize, 5.4f);
    EXPECT_EQ(data.Value().referenceResolution, Vector2(1920, 1080));
    // Every episode has zones of its own, and an unknown one falls back to the default.
    for (const char* signature : {"MirelEp1", "ZanneEp2", "SorelEp3"}) {
        EXPECT_TRUE(data.Value().zonePositions.contains(signature)) << signature;
    }
    // NobodyEp9 has no entry of its own, so ZonesOf must answer with the "default" list; only the
    // first position is compared.
    EXPECT_EQ(data.Value().ZonesOf("NobodyEp9")[0], data.Value().zonePositions.at("default")[0]);
}

// One edit that spoils a good document and the complaint it must cause. The message leaves out the
// file name, which the loop puts in front; what only labels a failure.
struct Mistake {
    const char* what;
    std::function<void(Json&)> make;
    const char* message;
};

TEST(GameSceneData, MistakesAreNamedByFileAndField) {
    // The edits lean on the shape of the shipped file. erase with a number drops one array
    // element, so five zone positions become four; erase with a name drops a key, and does nothing
    // if the key is absent. Indexing with [] creates a missing key, so after a field is renamed in
    // the file its row here must be renamed too.
    const Mistake mistakes[] = {
        {"missing object", [](Json& d) { d.erase("timer"); }, "timer: is missing"},
        {"unknown field", [](Json& d) { d["toolPanel"]["colour"] = "#FFFFFF"; },
         "toolPanel.colour: is not a field here"},
        {"unknown top-level field", [](Json& d) { d["extra"] = 1; }, "extra: is not a field here"},
        {"size not above 0", [](Json& d) { d["toolPanel"]["buttonSize"][0] = 0; },
         "toolPanel.buttonSize[0]: must be above 0"},
        {"pair of three",
         [](Json& d) {
             // The braces become a JSON array of three numbers, one more than a position takes.
             d["roulette"]["position"] = {1, 2, 3};
         },
         "roulette.position: must be an array of two numbers"},
        {"number as text", [](Json& d) { d["camera"]["orthographicSize"] = "5.4"; },
         "camera.orthographicSize: must be a number"},
        {"out of range", [](Json& d) { d["canvas"]["matchWidthOrHeight"] = 2; },
         "canvas.matchWidthOrHeight: must be a number within 0 and 1"},
        {"bad colour", [](Json& d) { d["overlays"]["black"] = "black"; },
         "overlays.black: must be a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {"font size not whole", [](Json& d) { d["skipButton"]["fontSize"] = 31.5; },
         "skipButton.fontSize: must be a whole number"},
        {"four zones", [](Json& d) { d["zones"]["positions"]["MirelEp1"].erase(0); },
         "zones.positions.MirelEp1: must be an array of five positions"},
        {"no default zones", [](Json& d) { d["zones"]["positions"].erase("default"); },
         "zones.positions.default: is missing"},
        {"two intensity offsets", [](Json& d) { d["intensityPanel"]["offsets"].erase(2); },
         "intensityPanel.offsets: must be an array of three positions (Easy, Normal, Hard)"},
        {"intensity panel without its area", [](Json& d) { d["intensityPanel"].erase("area"); },
         "intensityPanel.area: is missing"},
        {"intensity area of no height", [](Json& d) { d["intensityPanel"]["area"]["size"][1] = 0; },
         "intensityPanel.area.size[1]: must be above 0"},
        {"four wave colours", [](Json& d) { d["wave"]["colors"].erase(0); },
         "wave.colors: must be an array of five colours, slowest band first"},
        {"nested window part", [](Json& d) { d["finalWindow"]["accept"].erase("textColor"); },
         "finalWindow.accept.textColor: is missing"},
        {"start scale of a full window", [](Json& d) { d["finalWindow"]["startScale"] = 1; },
         "finalWindow.startScale: must be a number within 0.01 and 0.99"},
        {"clip without frames", [](Json& d) { d["placeholderClips"]["frameRate"] = 0; },
         "placeholderClips.frameRate: must be a number within 1 and 240"},
    };
    for (const Mistake& mistake : mistakes) {
        Json document = ShippedDocument();
        mistake.make(document);
        const GameSceneData::Result data =
            GameSceneData::Parse(document.dump(), "scenes/game.json");
        // Ends the whole test at the first mistake that is accepted, so later rows do not run; a
        // wrong message below lets the loop go on.
        ASSERT_FALSE(data.Ok()) << mistake.what;
        // The whole text must match, so the first row expects exactly "scenes/game.json: timer: is
        // missing".
        EXPECT_EQ(data.Error(), std::string("scenes/game.json: ") + mistake.message)
            << mistake.what;
    }
}

// The place of a mistake stands apart from its text: the file and the field's path.
TEST(GameSceneData, AMistakesPlaceIsTheFileAndTheFieldsPath) {
    const struct {
        std::function<void(Json&)> make;
        const char* place;
    } cases[] = {
        {[](Json& d) { d["toolPanel"]["buttonSize"][0] = 0; },
         "scenes/game.json: toolPanel.buttonSize[0]"},
        {[](Json& d) { d["styles"]["panel"] = 1; }, "scenes/game.json: styles.panel"},
        {[](Json& d) { d["extra"] = 1; }, "scenes/game.json: extra"},
    };
    for (const auto& c : cases) {
        Json document = ShippedDocument();
        c.make(document);
        const GameSceneData::Result data =
            GameSceneData::Parse(document.dump(), "scenes/game.json");
        ASSERT_FALSE(data.Ok()) << c.place;
        // For the zero button size, Error() goes on with ": must be above 0", while Place() stops
        // after "toolPanel.buttonSize[0]".
        EXPECT_EQ(data.Problem().Place(), c.place);
    }
    // An unclosed brace fails before there is a field to point at, so the place is the file name
    // alone.
    EXPECT_EQ(GameSceneData::Parse("{", "scenes/game.json").Problem().Place(), "scenes/game.json");
}

TEST(GameSceneData, ABrokenOrMissingFileIsNamed) {
    EXPECT_EQ(GameSceneData::Parse("{", "scenes/game.json").Error(),
              "scenes/game.json: is not valid JSON");
    // Valid JSON with the wrong root: "(document)" stands where a field's path would.
    EXPECT_EQ(GameSceneData::Parse("[]", "scenes/game.json").Error(),
              "scenes/game.json: (document): must be an object");
    // Relies on no file of this name existing; the error repeats the path as it was passed in.
    EXPECT_EQ(GameSceneData::Load("scenes/none.json").Error(), "scenes/none.json: cannot be read");
}

}  // namespace
}  // namespace velmora::testing
