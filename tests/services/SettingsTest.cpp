/*
 * Checks how settings are read from a JSON file over defaults given by the caller, and how the
 * player's choices are merged back into that file. The tests put raw bytes in a temporary folder,
 * call LoadSettings or SavePlayerChoices, and then look at the settings, the problems reported and
 * the bytes left on disk. A load gives back settings even when it fails, with the problem listed
 * beside them. Text that does not parse is left as it was by both loading and saving.
 */
#include "platform/services/Settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "services/TempDir.h"

namespace velmora::services_test {
namespace {

// Sets two fields to values that the tests can recognise, so a result holding them must have come
// from the defaults passed in. The other fields keep what GameSettings starts with, such as the
// targetFrameRate of 2000 expected below.
GameSettings Defaults() {
    GameSettings d;
    d.contentServer = "file:///srv/velmora/";
    d.adGameId = "4021771";
    return d;
}

TEST(SettingsTest, AMissingFileGivesTheDefaultsAndIsNotWritten) {
    TempDir dir;
    // The folder is missing as well as the file, and that too counts as a first start and not as
    // an error.
    const auto file = dir / "config" / "settings.json";
    SettingsResult first = LoadSettings(file, Defaults());
    EXPECT_TRUE(first.errors.empty());
    EXPECT_EQ(first.settings.targetFrameRate, 2000);
    EXPECT_EQ(first.settings.contentServer, "file:///srv/velmora/");
    // Defaults worked out by this copy of the game must not pin a later one to them.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(file.parent_path()));

    // A second load with another default follows that default, so nothing from the first load was
    // remembered on disk.
    GameSettings other;
    other.contentServer = "file:///elsewhere/";
    EXPECT_EQ(LoadSettings(file, other).settings.contentServer, "file:///elsewhere/");
}

TEST(SettingsTest, TheFileOverridesEachFieldItGives) {
    TempDir dir;
    // adGameId is left out on purpose, to show that fields are replaced one at a time and not as a
    // whole.
    WriteBytes(dir / "s.json",
               R"({"contentServer": "http://127.0.0.1:8080/", "targetFrameRate": 60,
                   "developer": true, "analytics": false, "adStandIn": "fails"})");
    SettingsResult r = LoadSettings(dir / "s.json", Defaults());
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.settings.contentServer, "http://127.0.0.1:8080/");
    EXPECT_EQ(r.settings.adGameId, "4021771") << "a field not given keeps its default";
    EXPECT_EQ(r.settings.targetFrameRate, 60);
    EXPECT_TRUE(r.settings.developer);
    EXPECT_FALSE(r.settings.analytics);
    EXPECT_EQ(r.settings.adStandIn, AdStandInMode::Fails);
}

TEST(SettingsTest, ThePlayersChoicesAreSavedAndReadBackWithNoDefaultWritten) {
    TempDir dir;
    const auto file = dir / "config" / "settings.json";
    std::filesystem::create_directories(file.parent_path());
    // A packager's own field stays; the defaults (the content location above all) never
    // enter the file, so it cannot pin a later copy of the game to this one's folders.
    WriteBytes(file, R"({"adGameId": "packaged", "musicVolume": 80})");
    // The settings being saved hold adGameId "4021771" while the file says "packaged". After the
    // save the file's value must still be there, whereas its musicVolume of 80 must have become
    // 35.
    GameSettings left = Defaults();
    left.frameRateCap = 30;
    left.fullscreen = true;
    left.windowWidth = 1600;
    left.windowHeight = 900;
    left.windowX = -1200;  // on a display left of the first
    left.windowY = 40;
    left.musicVolume = 35;
    // 0 is a real choice and must be written like any other; if it were taken for "not set", the
    // load would give 100.
    left.effectsVolume = 0;
    ASSERT_EQ(SavePlayerChoices(file, left).Error(), "");
    // A save that succeeded may leave no ".new" file beside the settings.
    EXPECT_FALSE(std::filesystem::exists(dir / "config" / "settings.json.new"));
    EXPECT_EQ(ReadBytes(file).find("contentServer"), std::string::npos) << ReadBytes(file);
    EXPECT_EQ(ReadBytes(file).find("targetFrameRate"), std::string::npos) << ReadBytes(file);
    // Loaded over plain GameSettings and not Defaults(), so the values compared below can only
    // have come from the file.
    SettingsResult r = LoadSettings(file, GameSettings{});
    EXPECT_TRUE(r.errors.empty()) << r.errors.front().Text();
    EXPECT_EQ(r.settings.adGameId, "packaged");
    EXPECT_EQ(r.settings.frameRateCap, 30);
    EXPECT_TRUE(r.settings.fullscreen);
    EXPECT_EQ(r.settings.windowWidth, 1600);
    EXPECT_EQ(r.settings.windowHeight, 900);
    EXPECT_EQ(r.settings.windowX, -1200);
    EXPECT_EQ(r.settings.windowY, 40);
    EXPECT_EQ(r.settings.musicVolume, 35);
    EXPECT_EQ(r.settings.effectsVolume, 0);

    // An empty windowX is written as an explicit null and not left out, and null reads back as
    // empty. The -1200 saved just before must not survive in the file.
    left.windowX.reset();  // a centred window stays centred
    ASSERT_EQ(SavePlayerChoices(file, left).Error(), "");
    EXPECT_NE(ReadBytes(file).find("\"windowX\": null"), std::string::npos) << ReadBytes(file);
    EXPECT_FALSE(LoadSettings(file, GameSettings{}).settings.windowX);
}

TEST(SettingsTest, AFileOfAnEarlierVersionReadsWithTheWindowsDefaults) {
    TempDir dir;
    WriteBytes(dir / "s.json", R"({"contentServer": "x", "targetFrameRate": 60})");
    SettingsResult r = LoadSettings(dir / "s.json", Defaults());
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.settings.frameRateCap, 0) << "following the display";
    EXPECT_FALSE(r.settings.fullscreen);
    EXPECT_EQ(r.settings.windowWidth, 1280);
    EXPECT_FALSE(r.settings.windowX) << "centred";
    EXPECT_EQ(r.settings.musicVolume, 100);
    EXPECT_EQ(r.settings.effectsVolume, 100);
}

TEST(SettingsTest, SavingWhereNoFileCanBeMadeSaysSo) {
    TempDir dir;
    // A plain file stands where the folder should be, so making the folder fails whatever rights
    // the user running the test has.
    WriteBytes(dir / "plain", "a file, not a folder");
    EXPECT_NE(
        SavePlayerChoices(dir / "plain" / "settings.json", Defaults()).Error().find("could not be"),
        std::string::npos);
}

TEST(SettingsTest, AFileThatDoesNotParseIsNotWrittenOver) {
    TempDir dir;
    // The text stops after the comma, so it cannot be parsed and there is nothing to merge the
    // choices into. Saving has to refuse, as writing anyway would lose the 40 that the player can
    // still rescue.
    const std::string broken = "{\"musicVolume\": 40,";
    WriteBytes(dir / "s.json", broken);
    EXPECT_NE(SavePlayerChoices(dir / "s.json", Defaults()).Error().find("not valid JSON"),
              std::string::npos);
    EXPECT_EQ(ReadBytes(dir / "s.json"), broken);
}

// One file content that must be rejected. The name becomes part of the test's name, so it may hold
// only letters and digits.
struct BadFile {
    const char* name;
    const char* text;
    const char* expectedError;  // a part of the single error line
};

class BadSettingsTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSettingsTest, IsReportedWithTheFileAndTheDefaultsAreUsedWithoutTouchingIt) {
    TempDir dir;
    const auto file = dir / "settings.json";
    WriteBytes(file, GetParam().text);
    SettingsResult r = LoadSettings(file, Defaults());
    // An ASSERT, since errors[0] is read next; the exact count also means that one fault is not
    // reported twice.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].Text().find(file.string()), std::string::npos) << r.errors[0].Text();
    EXPECT_NE(r.errors[0].Text().find(GetParam().expectedError), std::string::npos)
        << r.errors[0].Text();
    // A rejected value must not leak into the result: after a targetFrameRate of 0 or "fast" the
    // default of 2000 still stands.
    EXPECT_EQ(r.settings.targetFrameRate, 2000);
    EXPECT_EQ(r.settings.contentServer, "file:///srv/velmora/");
    EXPECT_EQ(ReadBytes(file), GetParam().text) << "a bad file is left for the player to mend";
}

// Lines are counted from 1, so the colon missing after "analytics" is reported at :3: and an empty
// file at :1:. 1e400 is well-formed JSON but beyond the largest double, about 1.8e308, so it gets
// a message of its own and not the "must be" one. A volume of 101 is the first whole number past
// the upper end.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsTest,
    ::testing::Values(
        BadFile{"SyntaxErrorOnLineThree", "{\n  \"developer\": true,\n  \"analytics\" false\n}",
                ":3: not valid JSON"},
        BadFile{"Empty", "", ":1: not valid JSON"},
        BadFile{"NotAnObject", "[1, 2]", "one JSON object"},
        BadFile{"WrongType", R"({"targetFrameRate": "fast"})", "\"targetFrameRate\" must be"},
        BadFile{"OutOfRange", R"({"targetFrameRate": 0})", "\"targetFrameRate\" must be"},
        BadFile{"NumberTooLargeForADouble", R"({"targetFrameRate": 1e400})", "out of range"},
        BadFile{"UnknownMode", R"({"adStandIn": "sometimes"})", "\"adStandIn\" must be"},
        BadFile{"CapOutOfRange", R"({"frameRateCap": -5})", "\"frameRateCap\" must be"},
        BadFile{"WindowTooSmall", R"({"windowWidth": 10})", "\"windowWidth\" must be"},
        BadFile{"PlaceNotANumber", R"({"windowX": "left"})", "\"windowX\" must be"},
        BadFile{"VolumeAboveAHundred", R"({"musicVolume": 101})", "\"musicVolume\" must be"},
        BadFile{"UnknownField", R"({"contentServr": "x"})", "unknown field \"contentServr\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each problem's place is apart from its text, at the finest grain the file gives: the line of
// a syntax error, the field of a wrong value, the file itself otherwise.
TEST(SettingsTest, EachProblemNamesItsPlace) {
    TempDir dir;
    const auto file = dir / "settings.json";
    const std::string name = file.string();
    // A place is the path followed by ":line", by ": field", or by nothing. The number too large
    // for a double has the bare path, so neither its line nor its field is given.
    const struct {
        const char* text;
        std::string place;
    } cases[] = {
        {"{\n  \"developer\": true,\n  \"analytics\" false\n}", name + ":3"},
        {"[1, 2]", name + ":1"},
        {R"({"targetFrameRate": 1e400})", name},
        {R"({"windowX": "left"})", name + ": windowX"},
        {R"({"contentServr": "x"})", name + ": contentServr"},
    };
    for (const auto& c : cases) {
        WriteBytes(file, c.text);
        const SettingsResult r = LoadSettings(file, Defaults());
        ASSERT_EQ(r.errors.size(), 1u) << c.text;
        EXPECT_EQ(r.errors[0].Place(), c.place) << c.text;
    }
    // Saving gives the bare path even for a syntax error, where loading adds the line.
    WriteBytes(file, "{\"musicVolume\": 40,");
    EXPECT_EQ(SavePlayerChoices(file, Defaults()).Problem().Place(), name);
}

// What sits at the settings path and is not a file is named as such: a FIFO would otherwise
// hold the start for ever, and a folder would be reported as bad JSON.
TEST(SettingsTest, SomethingThatIsNotARegularFileIsRefusedWithItsOwnMessage) {
    TempDir dir;
    const auto fifo = dir / "fifo.json";
    // Nobody opens the other end, so code that simply opened the FIFO for reading would hang this
    // test and not fail it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const auto folder = dir / "folder.json";
    std::filesystem::create_directory(folder);
    for (const auto& path : {fifo, folder}) {
        SettingsResult r = LoadSettings(path, Defaults());
        ASSERT_EQ(r.errors.size(), 1u) << path;
        EXPECT_NE(r.errors[0].Text().find("is not a regular file"), std::string::npos)
            << r.errors[0].Text();
        // The refusal has to come before any parsing. The search is case-sensitive, so the ".json"
        // in the path that the message may show does not count as a match.
        EXPECT_EQ(r.errors[0].Text().find("JSON"), std::string::npos) << r.errors[0].Text();
        EXPECT_EQ(r.settings.contentServer, "file:///srv/velmora/");
    }
}

}  // namespace
}  // namespace velmora::services_test
