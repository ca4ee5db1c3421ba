// content/localization/LocalizationTableLoader: the shipped text tables and every fault a table
// file can have.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LocalizationTestFiles.h"
#include "content/localization/LocalizationData_English.h"
#include "content/localization/LocalizationData_Russian.h"
#include "content/localization/LocalizationTableLoader.h"
#include "platform/core/DataPath.h"

namespace velmora {
namespace {

using nlohmann::json;
using namespace testing_localization;

TEST(LocalizationTable, RecordDeclaresEachOfTheTablesKeysOnce) {
    std::set<std::string_view> keys;
    // Pointers to members can be compared for equality but have no order, so they cannot go into a
    // std::set like the keys; a linear count over a vector does the same job.
    std::vector<std::string LocalizationData::*> members;
    for (const LocalizationField& field : LocalizationData::Fields()) {
        EXPECT_TRUE(keys.insert(field.key).second) << "key listed twice: " << field.key;
        EXPECT_EQ(std::count(members.begin(), members.end(), field.text), 0)
            << "field bound twice: " << field.key;
        members.push_back(field.text);
    }
    // Every text key of the tables, the statistic window's average caption among them.
    EXPECT_EQ(keys.size(), 163u);
    // FindField returns null for an unknown key and matches the exact spelling: "levelOfJelaous"
    // is a key, "levelOfJealous" is not. The count of 163 has to change together with any key
    // added to or removed from the record.
    EXPECT_NE(LocalizationData::FindField("averageScore"), nullptr);
    EXPECT_EQ(LocalizationData::FindField("levelOfJelaous")->text,
              &LocalizationData::levelOfJelaous);
    EXPECT_EQ(LocalizationData::FindField("levelOfJealous"), nullptr);
}

TEST(LocalizationTable, BothShippedTablesLoad) {
    auto english = LocalizationData_English::Load();
    auto russian = LocalizationData_Russian::Load();
    ASSERT_TRUE(english.Ok()) << english.Error();
    ASSERT_TRUE(russian.Ok()) << russian.Error();
    EXPECT_TRUE(english.Error().empty());
    for (const char* signature : {"MirelEp1", "ZanneEp2", "SorelEp3"}) {
        EXPECT_TRUE(english.Value().girlsData.contains(signature)) << signature;
        EXPECT_TRUE(russian.Value().girlsData.contains(signature)) << signature;
    }
    // Together with the loop this catches an episode that was added to only one of the languages.
    EXPECT_EQ(english.Value().girlsData.size(), russian.Value().girlsData.size());
}

TEST(LocalizationTable, ShippedTablesHaveIdenticalKeySets) {
    json english = ShippedTable("lang/en.json");
    json russian = ShippedTable("lang/ru.json");
    // Equal sizes, plus each English group being found in the Russian table, make the two sets of
    // groups equal without a second loop in the other direction.
    ASSERT_EQ(english.size(), russian.size());
    for (const auto& [group, members] : english.items()) {
        ASSERT_TRUE(russian.contains(group)) << group;
        if (group == "girlsData") {
            // Entries name keys rather than texts, so they are the same list in both languages.
            EXPECT_EQ(members, russian[group]);
            continue;
        }
        // Only the keys are collected, since the texts naturally differ. Comparing whole sets
        // makes a failure print both lists.
        std::set<std::string> englishKeys, russianKeys;
        for (const auto& [key, text] : members.items()) englishKeys.insert(key);
        for (const auto& [key, text] : russian[group].items()) russianKeys.insert(key);
        EXPECT_EQ(englishKeys, russianKeys) << "group " << group;
    }
}

TEST(LocalizationTable, LanguageSelectsItsTable) {
    auto english = LocalizationTableLoader::LoadLanguage(Language::English);
    auto russian = LocalizationTableLoader::LoadLanguage(Language::Russian);
    ASSERT_TRUE(english.Ok()) << english.Error();
    ASSERT_TRUE(russian.Ok()) << russian.Error();
    EXPECT_EQ(english.Value().startButton, "Start Game");
    EXPECT_EQ(russian.Value().startButton, "Начать Игру");

    // An unknown language comes back as a failed result that gives its number, so a caller can
    // report it; no other table is loaded in its place.
    auto unknown = LocalizationTableLoader::LoadLanguage(static_cast<Language>(2));
    EXPECT_FALSE(unknown.Ok());
    EXPECT_NE(unknown.Error().find("language 2"), std::string::npos) << unknown.Error();
}

// One way to damage a good table and the messages it must cause. Starting from the shipped English
// table keeps everything else valid, so the error can only come from breakIt.
struct BrokenTable {
    const char* name;
    std::function<void(json&)> breakIt;
    std::vector<std::string> expected;  // each must appear in the error, after the file name
};

class LocalizationTableFault : public ::testing::TestWithParam<BrokenTable> {};

// The damage is done to the parsed table, which is then written to a real file and read through
// LoadFile, so the path in the message is checked as well. Each expected text must directly follow
// "<path>: ". Additional messages do not fail the test, as only the expected ones are searched
// for.
TEST_P(LocalizationTableFault, IsReportedWithFileAndKey) {
    const BrokenTable& fault = GetParam();
    json table = ShippedTable("lang/en.json");
    fault.breakIt(table);
    TempFolder folder(fault.name);
    std::string path = folder.Write("broken.json", table.dump(2));

    auto result = LocalizationTableLoader::LoadFile(path);

    ASSERT_FALSE(result.Ok());
    for (const std::string& expected : fault.expected) {
        EXPECT_NE(result.Error().find(path + ": " + expected), std::string::npos)
            << "expected \"" << expected << "\" in:\n"
            << result.Error();
    }
}

// Builds a valid girlsData entry: ten text keys whose position gives their meaning, with only the
// first two depending on the girl. A case can then spoil a single position, such as index 5,
// "neck", and leave the other nine correct.
std::vector<std::string> GirlData(const char* nameKey, const char* episodeKey) {
    return {nameKey, episodeKey,  "aboutGirlButton", "pickGirlButton", "ticklishness",
            "neck",  "underarms", "belly",           "thighs",         "soles"};
}

// The cases cover keys, value types, groups, girlsData entries and the separator. Their names
// become part of the test names and also name the temporary folders, so each has to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faults, LocalizationTableFault,
    ::testing::Values(
        BrokenTable{"MissingKey",
                    [](json& t) { t["photoAlbum"].erase("photoBuy"); },
                    {"missing key \"photoBuy\" in \"photoAlbum\""}},
        BrokenTable{"ExtraKey",
                    [](json& t) { t["menu"]["exitButton"] = "Exit"; },
                    {"unknown key \"exitButton\" in \"menu\""}},
        BrokenTable{"NumberForText",
                    [](json& t) { t["menu"]["startButton"] = 5; },
                    {"key \"startButton\" in \"menu\" must be a text, not number"}},
        BrokenTable{"NullForText",
                    [](json& t) { t["results"]["defeatTimer"] = nullptr; },
                    {"key \"defeatTimer\" in \"results\" must be a text, not null"}},
        BrokenTable{"ArrayForGroup",
                    [](json& t) { t["ads"] = json::array({"No, thanks."}); },
                    {"key \"ads\" must be an object, not array"}},
        BrokenTable{"MissingGroup", [](json& t) { t.erase("guide"); }, {"missing key \"guide\""}},
        BrokenTable{"ExtraGroup",
                    [](json& t) { t["credits"] = json::object(); },
                    {"unknown key \"credits\""}},
        BrokenTable{
            "KeyInWrongGroup",
            [](json& t) {
                // The text is copied before it is erased, so the key is moved rather than lost.
                // Keys are checked per group, so one move gives two messages: missing in "results"
                // and unknown in "gameScreen".
                t["gameScreen"]["win"] = t["results"]["win"];
                t["results"].erase("win");
            },
            {"missing key \"win\" in \"results\"", "unknown key \"win\" in \"gameScreen\""}},
        BrokenTable{"EveryFaultAtOnce",
                    [](json& t) {
                        // Three different kinds of fault in three groups. All three messages are
                        // expected, so the check may not stop at the first one it finds.
                        t["sensitivity"].erase("soles");
                        t["levelWindow"]["levelHint"] = "";
                        t["about"]["Music"] = json::array();
                    },
                    {"missing key \"soles\" in \"sensitivity\"",
                     "unknown key \"levelHint\" in \"levelWindow\"",
                     "key \"Music\" in \"about\" must be a text, not array"}},
        BrokenTable{"MissingGirlsData",
                    [](json& t) { t.erase("girlsData"); },
                    {"missing key \"girlsData\""}},
        BrokenTable{"ShortGirlData",
                    [](json& t) { t["girlsData"]["ZanneEp2"].erase(9); },
                    {"key \"ZanneEp2\" in \"girlsData\" must list 10 text keys"}},
        BrokenTable{"GirlDataNamesUnknownKey",
                    [](json& t) {
                        auto keys = GirlData("mirelName", "mirelEpisodeName");
                        // One letter too many at index 5. The entry still has ten items, so the
                        // length check passes and the name check has to catch it.
                        keys[5] = "neckk";
                        t["girlsData"]["MirelEp1"] = keys;
                    },
                    {"key \"MirelEp1\" in \"girlsData\" names \"neckk\", which is not a text "
                     "key"}},
        BrokenTable{"GirlDataHoldsNumber",
                    [](json& t) {
                        // Held as json rather than as a vector of strings, so that one item can be
                        // replaced by a number.
                        json keys = GirlData("sorelName", "sorelEpisodeName");
                        keys[0] = 3;
                        t["girlsData"]["SorelEp3"] = keys;
                    },
                    {"key \"SorelEp3\" in \"girlsData\" names 3, which is not a text key"}},
        BrokenTable{"SeparatorInCardText",
                    [](json& t) { t["sensitivity"]["neck"] = "Neck|Throat "; },
                    {"text of \"neck\" contains \"|\", which separates the fields of girlsData "
                     "entries"}},
        BrokenTable{"SeparatorInPhotoText",
                    [](json& t) { t["photoAlbum"]["photoBuy"] = "Buy | Get"; },
                    {"text of \"photoBuy\" contains \"|\""}}),
    [](const ::testing::TestParamInfo<BrokenTable>& info) { return std::string(info.param.name); });

TEST(LocalizationTable, SeparatorIsAllowedInTextsThatAreNeverJoined) {
    json table = ShippedTable("lang/en.json");
    // The separator is refused only in texts that get joined with others into one string, such as
    // "neck" or "photoBuy". This one is shown by itself, so the bar is kept as an ordinary
    // character.
    table["about"]["comingSoon1"] = "Tools | techniques";
    auto result = LocalizationTableLoader::Parse(table.dump(), "table.json");
    ASSERT_TRUE(result.Ok()) << result.Error();
    EXPECT_EQ(result.Value().comingSoon1, "Tools | techniques");
}

TEST(LocalizationTable, DuplicateKeyIsReported) {
    // nlohmann would keep the second text silently; the raw file must be checked.
    std::string text = ReadText(VELMORA_SOURCE_DIR "/data/lang/en.json");
    // The line has to match the file character for character, comma included. The assertion below
    // stops the test if the file's wording or spacing changes, since nothing would be duplicated
    // then.
    const std::string line = "\"loadingInfo\": \"Loading...\",";
    auto at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    // Inserted right after the comma, so the text stays valid JSON and the repeated key is the
    // only thing wrong with it.
    text.insert(at + line.size(), "\n    \"loadingInfo\": \"Loading again...\",");

    auto result = LocalizationTableLoader::Parse(text, "dup.json");

    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Error().find("dup.json: duplicate key \"loadingInfo\""), std::string::npos)
        << result.Error();
}

// A table's faults are one failure placed at its file, whose every line names the file.
TEST(LocalizationTable, TheFailureOfATableIsPlacedAtItsFile) {
    json table = ShippedTable("lang/en.json");
    // Two independent faults, because a single one would give a one-line message and leave the
    // rule about every line untested.
    table["menu"].erase("loadingInfo");
    table["extraGroup"] = json::object();
    auto result = LocalizationTableLoader::Parse(table.dump(), "table.json");
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Problem().Place(), "table.json");
    const std::string& text = result.Error();
    ASSERT_NE(text.find('\n'), std::string::npos) << "two faults, two lines: " << text;
    // Goes through the message line by line. The last line has no newline, so its end is set to
    // the size of the text; start then lies one past the size and the loop ends.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The number 12 is the length of "table.json: ", ten characters for the name and two for
        // the colon and space. It must change with the name given to Parse.
        EXPECT_EQ(text.compare(start, 12, "table.json: "), 0) << text.substr(start, end - start);
        start = end + 1;
    }
}

TEST(LocalizationTable, SameKeyInTwoGroupsIsNotADuplicate) {
    // Duplicates are per object: girlsData entries may list the same keys.
    json table = ShippedTable("lang/en.json");
    // Also shows that girlsData accepts further signatures, unlike the text groups, where an
    // unknown key is a fault.
    table["girlsData"]["MirelEp2"] = GirlData("mirelName", "mirelEpisodeName");
    auto result = LocalizationTableLoader::Parse(table.dump(), "table.json");
    ASSERT_TRUE(result.Ok()) << result.Error();
    EXPECT_EQ(result.Value().girlsData.at("MirelEp2"), result.Value().girlsData.at("MirelEp1"));
}

TEST(LocalizationTable, UnreadableFilesAreReportedWithTheirName) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Text that cannot be parsed, including an empty file, shares one message, while valid JSON of
    // the wrong shape gets its own. In the UTF-8 case the byte C3 opens a two-byte character, but
    // 28 cannot continue one.
    const Case cases[] = {
        {"Truncated", "{\"menu\": {\"loadingInfo\": \"Load", "not valid JSON"},
        {"Empty", "", "not valid JSON"},
        {"TopLevelArray", "[1, 2]", "the table must be a JSON object"},
        {"InvalidUtf8", "{\"menu\": \"\xC3\x28\"}", "not valid JSON"},
    };
    for (const Case& c : cases) {
        auto result = LocalizationTableLoader::Parse(c.text, "bad.json");
        ASSERT_FALSE(result.Ok()) << c.name;
        // A prefix test: the name and the expected reason must open the message, and the parser's
        // own details may follow.
        EXPECT_EQ(result.Error().rfind(std::string("bad.json: ") + c.expected, 0), 0u)
            << c.name << ": " << result.Error();
    }

    TempFolder folder("Unreadable");
    // The folder exists and the file does not, so the failure comes from reading and not from
    // parsing. The whole message is compared, as nothing may follow the reason.
    std::string missing = folder.Path() + "/absent.json";
    auto result = LocalizationTableLoader::LoadFile(missing);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error(), missing + ": cannot be read");
}

TEST(DataPath, DefaultsToTheSourceTreeAndCanBeMoved) {
    EXPECT_EQ(DataPath("lang/en.json"), VELMORA_SOURCE_DIR "/data/lang/en.json");

    json table = ShippedTable("lang/en.json");
    table["menu"]["startButton"] = "Begin";
    TempFolder folder("DataRoot");
    folder.Write("lang/en.json", table.dump());
    {
        // The guard moves the data root only for this block. The changed text "Begin" shows that
        // Load reads the file under the current root each time and keeps no table from an earlier
        // load.
        DataRootGuard guard(folder.Path());
        EXPECT_EQ(DataPath("lang/en.json"), folder.Path() + "/lang/en.json");
        auto english = LocalizationData_English::Load();
        ASSERT_TRUE(english.Ok()) << english.Error();
        EXPECT_EQ(english.Value().startButton, "Begin");

        // The moved root has no Russian table: the error names the file that was looked for.
        auto russian = LocalizationData_Russian::Load();
        ASSERT_FALSE(russian.Ok());
        EXPECT_EQ(russian.Error(), folder.Path() + "/lang/ru.json: cannot be read");
    }
    // Checked after the block has ended, so it proves that the guard put the default root back;
    // later tests in the same process depend on that.
    EXPECT_EQ(DataRoot(), VELMORA_SOURCE_DIR "/data");
}

}  // namespace
}  // namespace velmora
