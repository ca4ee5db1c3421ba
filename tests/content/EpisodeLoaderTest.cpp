// The episode files: the three shipped episodes load and keep the shapes the game relies on,
// and a broken file is refused with an error that names the file and the field.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/episodes/EpisodeLoader.h"
#include "content/episodes/PhotoRecord.h"
#include "platform/core/DataPath.h"

namespace velmora {
namespace {

using nlohmann::json;

// Guards the loader from both sides: the shipped files must load with shapes the game can use, and
// damaged copies must be refused. ShippedJson reads a good file without the loader, a test changes
// the tree, and its dumped text goes through EpisodeLoader::Parse, whose Result holds either the
// tables or the errors. Because the damaged copies start from shipped files, indexes and keys
// written in the tests, such as entry 6 or 012, hold only while those files keep their present
// lists.
const char* const signatures[] = {"MirelEp1", "ZanneEp2", "SorelEp3"};

// Parses with nlohmann directly, so the tree can be damaged before the loader sees it. A file that
// cannot be opened gives an empty text, at which json::parse throws and the test fails.
json ShippedJson(const std::string& signature) {
    std::ifstream in(DataPath("episodes/" + signature + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

TEST(ShippedEpisodesTest, EachLoadsUnderItsSignature) {
    for (const char* signature : signatures) {
        const Result<EpisodeTables> tables = EpisodeLoader::LoadEpisode(signature);
        ASSERT_TRUE(tables.Ok()) << tables.Error();
        // The signature is the girl's name and the episode name joined, so this also ties the
        // contents to the file name, which is built from the same word.
        EXPECT_EQ(tables.Value().GetSignature(), signature);
    }
}

TEST(ShippedEpisodesTest, TablesHaveTheShapesTheGameReads) {
    // A set keeps equal lists once, so two episodes with the same moves would leave fewer than
    // three entries at the check after the loop.
    std::set<std::vector<std::string>> combinationLists;
    for (const char* signature : signatures) {
        SCOPED_TRACE(signature);
        const Result<EpisodeTables> loaded = EpisodeLoader::LoadEpisode(signature);
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        const EpisodeTables& t = loaded.Value();
        combinationLists.insert(t.combinationsNames);

        // Every level the menu offers and the harder one after it; difficulty rises.
        for (const std::vector<int>* table : {&t.livePoints, &t.scorePoints, &t.angerPoints,
                                              &t.scoreAreasNums, &t.angerAreasNums}) {
            EXPECT_EQ(table->size(), 11u);
        }
        EXPECT_TRUE(std::is_sorted(t.scorePoints.begin(), t.scorePoints.end()));
        // is_sorted accepts equal neighbours, so a flat table would pass it; this makes the goal
        // truly rise between the first and the last level.
        EXPECT_LT(t.scorePoints.front(), t.scorePoints.back());
        // Sorted when read backwards means falling or flat when read forwards: no level starts
        // with more stamina than the one before it.
        EXPECT_TRUE(std::is_sorted(t.livePoints.rbegin(), t.livePoints.rend()));
        EXPECT_TRUE(std::is_sorted(t.angerPoints.rbegin(), t.angerPoints.rend()));

        // The extra tool is offered on a few zones and only at Hard.
        int extraMoves = 0;
        for (const std::string& key : t.combinationsNames) {
            // A key is tool, zone and intensity, one digit each: 302 is tool 3 on zone 0 at
            // intensity 2, which is Hard.
            if (key[0] != '3') continue;
            ++extraMoves;
            EXPECT_EQ(key[2], '2') << key;
        }
        EXPECT_GT(extraMoves, 0);
        // Keys do not repeat and these must end in 2, so the count is the number of zones with the
        // extra tool. Below five means at least one of the five zones goes without.
        EXPECT_LT(extraMoves, 5);

        // Every unlock kind, at least one secret combination.
        for (int kind : {1, 2, 3}) {
            EXPECT_NE(std::count(t.photosCardType.begin(), t.photosCardType.end(), kind), 0)
                << "kind " << kind;
        }
        EXPECT_FALSE(t.photosCombs.empty());
    }
    EXPECT_EQ(combinationLists.size(), 3u) << "each episode has its own moves";

    const Result<EpisodeTables> first = EpisodeLoader::LoadEpisode("MirelEp1");
    ASSERT_TRUE(first.Ok());
    EXPECT_EQ(first.Value().photosCardType.size(), PhotoRecord::Parse("7:0|0|0|0|0|0|1")->Count());
}

TEST(EpisodeLoaderTest, NotesForDesignersAreIgnored) {
    json file = ShippedJson("MirelEp1");
    // This unknown name passes with its leading underscore, while livepoints in the fault table
    // below is refused as not a field.
    file["_why"] = {"anything", 1};
    EXPECT_TRUE(EpisodeLoader::Parse(file.dump(), "MirelEp1.json").Ok());
}

TEST(EpisodeLoaderTest, FilesThatAreNotEpisodesAreRefused) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first two texts do not parse at all; the last two are valid JSON but not an object, and
    // get a different message.
    for (const Case& c :
         {Case{"", "MirelEp1.json: not valid JSON"}, Case{"{", "MirelEp1.json: not valid JSON"},
          Case{"[]", "MirelEp1.json: an episode must be a JSON object"},
          Case{"\"Mirel\"", "MirelEp1.json: an episode must be a JSON object"}}) {
        const Result<EpisodeTables> result = EpisodeLoader::Parse(c.text, "MirelEp1.json");
        ASSERT_FALSE(result.Ok()) << c.text;
        EXPECT_NE(result.Error().find(c.error), std::string::npos) << result.Error();
    }
    const Result<EpisodeTables> missing = EpisodeLoader::LoadFile("/nonexistent/NoneEp1.json");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("/nonexistent/NoneEp1.json"), std::string::npos);
}

TEST(EpisodeLoaderTest, ARepeatedMemberIsAFault) {
    std::string text = ShippedJson("MirelEp1").dump();
    // A json tree can hold a name only once, so the repeat is put into the text. Place 1 is just
    // after the opening brace, and the trailing comma joins it to the first real member.
    text.insert(1, "\"girlName\":\"Mirel\",");
    const Result<EpisodeTables> result = EpisodeLoader::Parse(text, "MirelEp1.json");
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Error().find("field \"girlName\": appears twice"), std::string::npos)
        << result.Error();
}

// Index of a combination in the first episode's list.
std::size_t IndexOf(const json& file, const std::string& key) {
    const auto& names = file["combinationsNames"];
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), key) - names.begin());
}

void EraseMove(json& file, const std::string& key) {
    // Taken before the loop, since the first erase removes the very name it is found by. The three
    // lists run in parallel, and erasing the same index from each leaves a file whose only fault
    // is the missing move.
    const std::size_t i = IndexOf(file, key);
    for (const char* field : {"combinationsNames", "angersCost", "videosPaths"}) {
        file[field].erase(i);
    }
}

TEST(EpisodeLoaderTest, EveryFaultNamesTheFileAndTheField) {
    // The what text labels a case when it fails, damage changes a fresh copy of MirelEp1, and
    // expected is a piece of the error text, not the whole of it.
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        const char* expected;  // after "MirelEp1.json: field "
    };
    // Erasing 001 leaves pair 00 with two intensities, and turning 302 into 301 leaves pair 30
    // without Hard. In the repeated combination, 012/4 keeps the right photo for its place, so
    // that only the key is wrong. Photo entries are tied to their place: entry 0 of photosCombs
    // must name photo 1, so 012/2 is refused.
    const Case cases[] = {
        {"missing field", [](json& f) { f.erase("girlName"); }, "\"girlName\": missing"},
        {"unknown field", [](json& f) { f["livepoints"] = json::array(); },
         "\"livepoints\": is not a field"},
        {"text of wrong type", [](json& f) { f["girlName"] = 5; }, "\"girlName\": must be a text"},
        {"array of wrong type", [](json& f) { f["livePoints"] = "100"; },
         "\"livePoints\": must be an array"},
        {"fraction", [](json& f) { f["livePoints"][0] = 2.5; },
         "\"livePoints\" entry 0: must be a whole number"},
        {"huge number", [](json& f) { f["scorePoints"][1] = 1e12; },
         "\"scorePoints\" entry 1: must be a whole number"},
        {"text in a number table", [](json& f) { f["angerPoints"][2] = "5"; },
         "\"angerPoints\" entry 2: must be a whole number"},
        {"entry of wrong type", [](json& f) { f["videosPaths"][3] = 1; },
         "\"videosPaths\" entry 3: must be a text"},
        {"girl name with a space", [](json& f) { f["girlName"] = "Mi rel"; },
         "\"girlName\": must be letters and digits"},
        {"episode number 0", [](json& f) { f["episodeName"] = "Ep0"; }, "\"episodeName\""},
        {"long episode name", [](json& f) { f["episodeName"] = "Episode1"; }, "\"episodeName\""},
        {"file of another episode", [](json& f) { f["girlName"] = "Zanne"; },
         "\"girlName\": with episodeName gives the signature \"ZanneEp1\""},
        {"combination not digits", [](json& f) { f["combinationsNames"][0] = "0a0"; },
         "\"combinationsNames\" entry 0"},
        {"unknown tool", [](json& f) { f["combinationsNames"][0] = "500"; },
         "\"combinationsNames\" entry 0"},
        {"intensity 3", [](json& f) { f["combinationsNames"][0] = "003"; },
         "\"combinationsNames\" entry 0"},
        {"combination twice",
         [](json& f) { f["combinationsNames"][1] = f["combinationsNames"][0]; },
         "\"combinationsNames\" entry 1: \"000\" appears twice"},
        {"intensity missing", [](json& f) { EraseMove(f, "001"); },
         "\"combinationsNames\": tool-zone pair \"00\" must offer all three intensities"},
        {"extra tool without Hard",
         [](json& f) { f["combinationsNames"][IndexOf(f, "302")] = "301"; },
         "\"combinationsNames\": tool-zone pair \"30\" of the extra tool must offer Hard"},
        {"irritation missing", [](json& f) { f["angersCost"].erase(0); },
         "\"angersCost\": must hold"},
        {"negative irritation", [](json& f) { f["angersCost"][4] = -1; },
         "\"angersCost\" entry 4: must be 0 or more"},
        {"clip missing", [](json& f) { f["videosPaths"].erase(0); }, "\"videosPaths\": must hold"},
        {"loop clips missing", [](json& f) { f["loopVideosPaths"].erase(6); },
         "\"loopVideosPaths\": must hold at least 7"},
        {"zone cost missing", [](json& f) { f["combinationsCost"].erase(4); },
         "\"combinationsCost\": must hold one stamina cost per zone"},
        {"free zone", [](json& f) { f["combinationsCost"][2] = 0; },
         "\"combinationsCost\" entry 2: must be 1 or more"},
        {"range upside down",
         [](json& f) {
             // Lowest above highest. Both are valid whole numbers, so only their order can be at
             // fault.
             f["solesRange"] = {9, 4};
         },
         "\"solesRange\": must have 0 <= lowest <= highest"},
        {"range negative",
         [](json& f) {
             f["bellyRange"] = {-1, 3};
         },
         "\"bellyRange\""},
        {"range of one", [](json& f) { f["neckRange"] = {3}; }, "\"neckRange\": must hold two"},
        {"level missing", [](json& f) { f["livePoints"].erase(10); },
         "\"livePoints\": must hold an entry for each level index 0-10"},
        {"no start stamina", [](json& f) { f["livePoints"][0] = 0; },
         "\"livePoints\" entry 0: must be 1 or more"},
        {"no goal", [](json& f) { f["scorePoints"][5] = 0; }, "\"scorePoints\" entry 5"},
        {"too many areas", [](json& f) { f["scoreAreasNums"][3] = 7; },
         "\"scoreAreasNums\" entry 3: must be 0 to 6"},
        {"negative areas", [](json& f) { f["angerAreasNums"][0] = -1; },
         "\"angerAreasNums\" entry 0: must be 0 to 6"},
        {"unknown unlock kind", [](json& f) { f["photosCardType"][0] = 4; },
         "\"photosCardType\" entry 0: must be 1"},
        {"album smaller than its record",
         [](json& f) {
             // Takes photo 6 out of the three lists that mention it, the last being its level
             // entry 5/6. The lists still agree with each other, so the album's size of six is
             // what is left to refuse.
             f["photosCardType"].erase(6);
             f["photoNames"].erase(6);
             f["photosAchives"].erase(2);
         },
         "\"photosCardType\": must hold 7 photos"},
        {"picture missing", [](json& f) { f["photoNames"].erase(0); }, "\"photoNames\": must hold"},
        {"price missing", [](json& f) { f["photosCost"].erase(0); }, "\"photosCost\": must hold"},
        {"negative price", [](json& f) { f["photosCost"][0] = -5; },
         "\"photosCost\" entry 0: must be 0 or more"},
        {"combination entry without photo", [](json& f) { f["photosCombs"][0] = "012"; },
         "\"photosCombs\" entry 0: \"012\" must be <key>/<photo index>"},
        {"combination of four tools", [](json& f) { f["photosCombs"][0] = "0120/1"; },
         "\"photosCombs\" entry 0: \"0120/1\": the combination must be three tool ids"},
        {"combination of a tool no move has", [](json& f) { f["photosCombs"][0] = "019/1"; },
         "\"photosCombs\" entry 0: \"019/1\": the combination uses a tool"},
        {"combination names the wrong photo", [](json& f) { f["photosCombs"][0] = "012/2"; },
         "\"photosCombs\" entry 0: \"012/2\" must name photo 1"},
        {"combination twice", [](json& f) { f["photosCombs"][1] = "012/4"; },
         "\"photosCombs\" entry 1: \"012\" appears twice"},
        {"level number 0", [](json& f) { f["photosAchives"][0] = "0/0"; },
         "\"photosAchives\" entry 0: \"0/0\": the level number must be 1 to 11"},
        {"level number 12", [](json& f) { f["photosAchives"][0] = "12/0"; },
         "\"photosAchives\" entry 0: \"12/0\": the level number must be 1 to 11"},
        {"level photo index not a number", [](json& f) { f["photosAchives"][0] = "1/x"; },
         "\"photosAchives\" entry 0: \"1/x\" must be <key>/<photo index>"},
        {"level twice", [](json& f) { f["photosAchives"][1] = "1/3"; },
         "\"photosAchives\" entry 1: \"1\" appears twice"},
        {"level photo missing", [](json& f) { f["photosAchives"].erase(0); },
         "\"photosAchives\": must hold one entry per photo of its kind"},
    };
    for (const Case& c : cases) {
        json file = ShippedJson("MirelEp1");
        c.damage(file);
        // The folders in the name are kept in the messages, while the signature is held against
        // the last part without .json: girlName Zanne gives ZanneEp1, which is not MirelEp1.
        const Result<EpisodeTables> result =
            EpisodeLoader::Parse(file.dump(), "data/episodes/MirelEp1.json");
        ASSERT_FALSE(result.Ok()) << c.what;
        const std::string expected =
            std::string("data/episodes/MirelEp1.json: field ") + c.expected;
        // Searches instead of comparing, because one damage can break several rules and the error
        // lists them together.
        EXPECT_NE(result.Error().find(expected), std::string::npos)
            << c.what << "\nexpected: " << expected << "\ngot: " << result.Error();
    }
}

TEST(EpisodeLoaderTest, AllFaultsOfAFileAreReportedTogether) {
    json file = ShippedJson("ZanneEp2");
    file["livePoints"][0] = 0;
    // 9 is above the limit of 6 areas. The faults sit in two fields, so a loader that stopped at
    // the first would lack the second message.
    file["angerAreasNums"][1] = 9;
    const Result<EpisodeTables> result = EpisodeLoader::Parse(file.dump(), "ZanneEp2.json");
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Error().find("ZanneEp2.json: field \"livePoints\" entry 0"),
              std::string::npos);
    EXPECT_NE(result.Error().find("ZanneEp2.json: field \"angerAreasNums\" entry 1"),
              std::string::npos);
}

// Several faults make one failure, every line naming the file and its place the file.
TEST(EpisodeLoaderTest, TheFailureOfAFileIsPlacedAtTheFile) {
    json file = ShippedJson("ZanneEp2");
    file["livePoints"][0] = 0;
    file["angerAreasNums"][1] = 9;
    const Result<EpisodeTables> faulty = EpisodeLoader::Parse(file.dump(), "ZanneEp2.json");
    ASSERT_FALSE(faulty.Ok());
    // The place is the file alone, with the fields left to the error text, even when several
    // fields are at fault.
    EXPECT_EQ(faulty.Problem().Place(), "ZanneEp2.json");
    const Result<EpisodeTables> missing = EpisodeLoader::LoadFile("/nonexistent/Ep.json");
    ASSERT_FALSE(missing.Ok());
    // For a file that cannot be read the place is the path as it was given.
    EXPECT_EQ(missing.Problem().Place(), "/nonexistent/Ep.json");
}

}  // namespace
}  // namespace velmora
