// Analytics events as JSON lines in a file of the data folder, and off by the setting.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/desktop/JsonLinesAnalytics.h"

namespace velmora::testing {
namespace {

// The tests point JsonLinesAnalytics at a path in a folder of their own, log events, and read the
// file back with Lines, so they check what reached the disk. SetUp clears that folder but does not
// create it: one test needs the missing folders to be made by the analytics, another needs them to
// stay missing when the setting is off.
class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs at the same time from sharing a folder and
        // deleting each other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-analytics-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::vector<nlohmann::json> Lines(const std::filesystem::path& file) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        // A missing file ends the loop at once and gives an empty list; a line that is not whole
        // JSON makes parse throw and so fails the test.
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::filesystem::path folder;
};

TEST_F(JsonLinesAnalyticsTest, EventsAreAppendedOneLineEach) {
    const std::filesystem::path file = folder / "data" / JsonLinesAnalytics::fileName;
    {
        JsonLinesAnalytics analytics(file, true);
        analytics.LogEvent("ADS is not initialized!");
        analytics.LogEvent("ADS is not Ready!", "ID", "rewardedVideo");
    }
    // A later run appends to the same file.
    JsonLinesAnalytics later(file, true);
    // This object is still alive when the file is read, so the event must be in the file once
    // LogEvent returns.
    later.LogEvent("ADS Rewarded!");

    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "ADS is not initialized!");
    EXPECT_TRUE(lines[0]["parameters"].empty());
    EXPECT_EQ(lines[1]["event"], "ADS is not Ready!");
    EXPECT_EQ(lines[1]["parameters"], (nlohmann::json{{"ID", "rewardedVideo"}}));
    EXPECT_EQ(lines[2]["event"], "ADS Rewarded!");
    for (const auto& line : lines) {
        ASSERT_TRUE(line["time"].is_string());
        // Ten characters of date, the T, eight of time and the Z make 20; fractions of a second or
        // a numeric offset would change the length.
        EXPECT_EQ(line["time"].get<std::string>().size(), 20u);  // 2026-12-23T04:41:07Z
    }
}

TEST_F(JsonLinesAnalyticsTest, OffWritesNothingAtAll) {
    const std::filesystem::path file = folder / JsonLinesAnalytics::fileName;
    JsonLinesAnalytics analytics(file, false);
    analytics.LogEvent("ADS FAIL!");
    analytics.LogEvent("ADS is not Ready!", "ID", "rewardedVideo");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(JsonLinesAnalyticsTest, AFileThatCannotBeWrittenIsReportedOnce) {
    std::filesystem::create_directories(folder);
    // The file's place is taken by a folder.
    const std::filesystem::path file = folder / JsonLinesAnalytics::fileName;
    // Opening a folder for writing fails for root too, which a missing write permission would not
    // ensure.
    std::filesystem::create_directories(file);
    LogCapture log;
    JsonLinesAnalytics analytics(file, true);
    analytics.LogEvent("ADS FAIL!");
    analytics.LogEvent("ADS SKIPPED!");
    EXPECT_EQ(log.Count("Analytics events could not be written to their file"), 1u);
}

TEST_F(JsonLinesAnalyticsTest, TextsThatAreNotUtf8StillMakeAValidLine) {
    const std::filesystem::path file = folder / JsonLinesAnalytics::fileName;
    JsonLinesAnalytics analytics(file, true);
    analytics.LogEvent("ADS is not Ready!", "ID", "bad\xFF\"quote");
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    // What takes the place of the bad byte is left open; only the text on both sides of it must
    // survive.
    const std::string value = lines[0]["parameters"]["ID"];
    EXPECT_EQ(value.rfind("bad", 0), 0u);
    EXPECT_NE(value.find("\"quote"), std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
