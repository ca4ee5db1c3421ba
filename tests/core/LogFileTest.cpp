/*
 * Opens log files in a temporary folder, writes through the process-wide Log and reads the files
 * back to check their content. An open log receives lines for as long as its object lives, so the
 * braces in the tests mark where one launch ends and the next begins. The later tests capture the
 * error stream to see which lines reach the terminal, and check how a launch gets its seed. Log's
 * echo settings outlast a test, so the fixture that changes them puts them back.
 */
#include "platform/core/LogFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/LaunchSeed.h"
#include "platform/core/Log.h"
#include "support/TempFolder.h"

namespace velmora::testing {
namespace {

// A file that cannot be opened gives an empty list, the same as an empty file.
std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size check comes first: with a shorter text the subtraction would wrap around, as sizes
    // are unsigned.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class LogFileTest : public ::testing::Test {
protected:
    TempFolder folder{"velmora-logfile"};
    // Built from folder, so it has to be declared after it: members are initialised in the order
    // of declaration.
    std::filesystem::path file = folder.Path() / "logs" / "velmora.log";
};

TEST_F(LogFileTest, KeepsEveryLineWithItsLevelInOrderWhileItLives) {
    {
        auto log = LogFile::Open(file);
        ASSERT_TRUE(log.Ok()) << log.Error();
        LogCapture quiet;  // keeps the terminal clear; the file still hears every line
        Log::Info("Action is started");
        Log::Error("Something wrong with pause conditions");
        // Written through at once: a crash right now would leave both lines in the file.
        const std::vector<std::string> lines = LinesOf(file);
        ASSERT_EQ(lines.size(), 2u);
        // The clock time in front varies, so only the ending is compared. The second space after
        // [info] brings its text in line with that of [error].
        EXPECT_TRUE(EndsWith(lines[0], " [info]  Action is started")) << lines[0];
        EXPECT_TRUE(EndsWith(lines[1], " [error] Something wrong with pause conditions"))
            << lines[1];
        EXPECT_EQ(lines[0].find(':'), 2u) << "each line starts with the time of day: " << lines[0];
    }
    LogCapture quiet;
    Log::Info("after the log is gone");
    EXPECT_EQ(LinesOf(file).size(), 2u) << "a closed log hears nothing more";
}

TEST_F(LogFileTest, OpeningMovesTheLastLaunchsLogAside) {
    LogCapture quiet;
    {
        auto first = LogFile::Open(file);
        ASSERT_TRUE(first.Ok()) << first.Error();
        Log::Info("first launch");
    }
    {
        auto second = LogFile::Open(file);
        ASSERT_TRUE(second.Ok()) << second.Error();
        Log::Info("second launch");
    }
    // Opening a third time moves the second launch's log over the first's, which is thereby lost,
    // and leaves the current file empty.
    auto third = LogFile::Open(file);
    ASSERT_TRUE(third.Ok()) << third.Error();
    EXPECT_TRUE(LinesOf(file).empty()) << "a launch's log starts empty";
    const std::vector<std::string> previous = LinesOf(LogFile::PreviousOf(file));
    ASSERT_EQ(previous.size(), 1u);
    EXPECT_TRUE(EndsWith(previous[0], "second launch")) << "only the one launch before is kept";
    EXPECT_EQ(LogFile::PreviousOf(file).filename(), "velmora.old.log");
}

TEST_F(LogFileTest, AFileThatCannotBeWrittenIsReportedNotFatal) {
    // A path below a plain file cannot be created, so opening the log there must fail.
    std::ofstream(folder.Path() / "plain") << "a file, not a folder";
    const auto log = LogFile::Open(folder.Path() / "plain" / "velmora.log");
    EXPECT_FALSE(log.Ok());
    const std::string& error = log.Error();
    EXPECT_NE(error.find("the log could not be written"), std::string::npos) << error;
    EXPECT_EQ(log.Problem().Place(), (folder.Path() / "plain" / "velmora.log").string());
}

// The terminal shows errors only, unless the information lines are asked for as well.
struct EchoCase {
    // Becomes the last part of the test's name in GoogleTest, so it must have no spaces.
    const char* name;
    bool echoInformation;
    bool informationShown;
};

class LogEcho : public ::testing::TestWithParam<EchoCase> {
protected:
    void SetUp() override {
        previousEcho = Log::Echo();
        previousInformation = Log::EchoInformation();
        Log::SetEcho(true);
    }
    void TearDown() override {
        Log::SetEcho(previousEcho);
        Log::SetEchoInformation(previousInformation);
    }
    bool previousEcho = true;
    bool previousInformation = false;
};

TEST_P(LogEcho, TheTerminalShowsErrorsAndInformationOnlyWhenAsked) {
    Log::SetEchoInformation(GetParam().echoInformation);
    ::testing::internal::CaptureStderr();
    Log::Info("an information line");
    Log::Error("an error line");
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("[error] an error line"), std::string::npos) << shown;
    // Both sides are booleans, so one check covers the line being shown and the line being absent.
    EXPECT_EQ(shown.find("an information line") != std::string::npos, GetParam().informationShown)
        << shown;
}

INSTANTIATE_TEST_SUITE_P(Cases, LogEcho,
                         ::testing::Values(EchoCase{"ByDefault", false, false},
                                           EchoCase{"Verbose", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LaunchSeedTest, TheAskedSeedStandsAndEveryOtherLaunchDrawsAFreshOne) {
    EXPECT_EQ(LaunchSeed(7), 7u);
    EXPECT_EQ(LaunchSeed(0), 0u) << "zero is a seed like any other";
    const std::uint64_t first = LaunchSeed(std::nullopt);
    const std::uint64_t second = LaunchSeed(std::nullopt);
    EXPECT_NE(first, second);
    EXPECT_NE(first, 1u) << "not the headless default";
}

}  // namespace
}  // namespace velmora::testing
