// The download fault matrix: every fault the test server can make, met by the start-up path a
// player goes through, at the first start (nothing on disk), with a good package already on
// disk, and with a damaged one on disk (the only state in which a start-up with a file present
// asks the server). The menu's card for the first girl asks for her package, the real loading
// screen shows what happens, the desktop downloader and package opener do the work against a
// server on 127.0.0.1.
//
// Per case it records three things: whether a bad package was ever stored (it must never be),
// whether the player saw an error (the screen's failure text), and whether the next good
// answer, fetched when the player taps Retry, was stored and loaded. Each case is one test;
// when the program ends it prints one table of every case it ran (scripts/faults.sh).

#include <gtest/gtest.h>
#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Log.h"
#include "tests/faultmatrix/StartUpPath.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

enum class OnDisk { Nothing, GoodPackage, DamagedPackage };

std::string_view OnDiskName(OnDisk disk) {
    switch (disk) {
        case OnDisk::Nothing:
            return "first start";
        case OnDisk::GoodPackage:
            return "good package on disk";
        case OnDisk::DamagedPackage:
            return "damaged package on disk";
    }
    return "?";
}

void PrintTo(OnDisk disk, std::ostream* out) {
    *out << OnDiskName(disk);
}

// One line of the table. A column that the case did not reach reads "not reached".
struct MatrixRow {
    std::string fault;
    std::string disk;
    std::string badStored = "not reached";
    std::string error = "not reached";
    std::string nextGood = "not reached";
    bool passed = false;
};

std::vector<MatrixRow>& Rows() {
    static std::vector<MatrixRow> rows;
    return rows;
}

std::string Shortened(std::string text, std::size_t width) {
    for (char& c : text) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    if (text.size() > width) text = text.substr(0, width - 3) + "...";
    return text;
}

// Prints the table once every case has run; a run that runs no case (the listing ctest asks
// for) prints nothing.
class MatrixTable : public ::testing::Environment {
public:
    void TearDown() override {
        std::vector<MatrixRow> rows;
        rows.swap(Rows());  // a repeated run prints each of its tables once
        if (rows.empty()) return;
        int badStored = 0, unseen = 0, notRecovered = 0, failed = 0;
        std::printf("\nDownload fault matrix (%zu cases)\n", rows.size());
        std::printf("%-22s %-24s %-18s %-66s %-22s %s\n", "fault", "on disk", "bad stored",
                    "player saw an error", "next good answer", "case");
        std::printf("%s\n", std::string(164, '-').c_str());
        for (const MatrixRow& row : rows) {
            std::printf("%-22s %-24s %-18s %-66s %-22s %s\n", row.fault.c_str(), row.disk.c_str(),
                        Shortened(row.badStored, 18).c_str(), Shortened(row.error, 66).c_str(),
                        Shortened(row.nextGood, 22).c_str(), row.passed ? "pass" : "FAIL");
            badStored += row.badStored.starts_with("YES") ? 1 : 0;
            unseen += row.error.starts_with("NO") ? 1 : 0;
            notRecovered += row.nextGood.starts_with("NO") ? 1 : 0;
            failed += row.passed ? 0 : 1;
        }
        std::printf("%s\n", std::string(164, '-').c_str());
        std::printf(
            "bad packages stored: %d, failures not shown: %d, good answers not stored: %d,"
            " failed cases: %d\n\n",
            badStored, unseen, notRecovered, failed);
        std::fflush(stdout);
    }
};

[[maybe_unused]] ::testing::Environment* const matrixTable =
    ::testing::AddGlobalTestEnvironment(new MatrixTable);

class FaultMatrix : public StartUpPath,
                    public ::testing::WithParamInterface<std::tuple<FaultMode, OnDisk>> {
protected:
    void SetUp() override {
        StartUpPath::SetUp();
        row.fault = std::string(FaultModeName(std::get<0>(GetParam())));
        row.disk = std::string(OnDiskName(std::get<1>(GetParam())));
    }

    void TearDown() override {
        row.passed = !HasFailure();
        Rows().push_back(row);
        StartUpPath::TearDown();
    }

    // "no" when the girl's package file is absent or exactly the good package and no part file
    // is left behind; otherwise what was found. A leftover part file counts: it holds bytes of
    // a transfer that failed.
    std::string BadStored() const {
        std::string what;
        if (fs::exists(File()) && ReadFile(File()) != package) what = "package file";
        if (fs::exists(Part())) what += what.empty() ? "part file" : " + part file";
        return what.empty() ? "no" : "YES: " + what;
    }

    std::string ScreenError() const {
        std::string text = FailureText();
        // The address and the part file's folder are the same in every case; the table keeps
        // what differs.
        const std::string prefix = server.Url("/Mirel/mirel: ");
        if (text.starts_with(prefix)) text = text.substr(prefix.size());
        const std::string part = Part().string();
        if (text.starts_with(part)) text = "part file" + text.substr(part.size());
        return text;
    }

    const std::string damaged = package.substr(0, package.size() / 2);
    MatrixRow row;
};

TEST_P(FaultMatrix, NeverStoresABadPackageShowsTheFailureAndStoresTheNextGoodAnswer) {
    const auto [mode, disk] = GetParam();
    if (disk != OnDisk::Nothing) {
        fs::create_directories(File().parent_path());
        WriteFile(File(), disk == OnDisk::GoodPackage ? package : damaged);
    }
    server.SetDefaultMode(mode);
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(MakeCard());

    if (disk == OnDisk::GoodPackage) {
        // The start-up loads what it has and never asks the server, so the fault cannot reach
        // the package: nothing to show, nothing replaced.
        ASSERT_TRUE(RunPaced([] { return CachedVideos::AllDataLoaded(); }));
        row.badStored = BadStored();
        row.error = FailureShown() ? "shown: " + ScreenError() : "none (loaded from disk)";
        row.nextGood = "not asked: 0 requests";
        EXPECT_EQ(row.badStored, "no");
        EXPECT_FALSE(FailureShown());
        EXPECT_EQ(server.Requests(), 0);
        EXPECT_EQ(ReadFile(File()), package);
        EXPECT_TRUE(CachedVideos::GetClip("Mirel", "clip_a"));
        EXPECT_FALSE(log.Contains("Content package could not be downloaded"));
        return;
    }

    // Every attempt meets the fault; then the screen says why and waits for the player.
    const bool shown = RunPaced([&] { return FailureShown(); });
    row.badStored = BadStored();
    if (!shown) row.error = "NO: nothing shown";
    ASSERT_TRUE(shown);
    row.error = ScreenError().empty() ? "NO: the failure card is empty" : "yes: " + ScreenError();
    EXPECT_EQ(row.badStored, "no");
    EXPECT_FALSE(fs::exists(File())) << "the package file after the fault";
    EXPECT_FALSE(ScreenError().empty());
    EXPECT_TRUE(log.ContainsError("Content package could not be downloaded"));
    EXPECT_GE(server.Requests(), BundlesDownloadHandler::tuning.attempts);
    EXPECT_FALSE(CachedVideos::AllDataLoaded());
    EXPECT_FALSE(CachedVideos::GirlHasVideos("Mirel"));
    if (disk == OnDisk::DamagedPackage) {
        // The damaged file is kept beside the package for a look, out of the way of a fetch.
        EXPECT_EQ(ReadFile(Aside()), damaged);
        EXPECT_TRUE(log.ContainsError("Content package could not be opened"));
    }

    // Nothing is fetched until the player taps Retry.
    const int requestsBeforeRetry = server.Requests();
    RunPaced([] { return false; }, 60);
    EXPECT_EQ(server.Requests(), requestsBeforeRetry);
    EXPECT_TRUE(FailureShown());

    server.SetDefaultMode(FaultMode::Ok);
    ASSERT_TRUE(TapRetry());
    EXPECT_FALSE(FailureShown());
    const bool loaded = RunPaced([] { return CachedVideos::AllDataLoaded(); });
    const bool stored = fs::exists(File()) && ReadFile(File()) == package;
    row.nextGood = stored && loaded ? "yes" : stored ? "NO: stored, not loaded" : "NO";
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(stored);
    EXPECT_FALSE(fs::exists(Part()));
    EXPECT_TRUE(CachedVideos::GetClip("Mirel", "clip_a"));
    EXPECT_EQ(screen->progressPersent->text, "100%");
    EXPECT_FALSE(FailureShown());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultMatrix,
    ::testing::Combine(
        ::testing::Values(FaultMode::NotFound, FaultMode::ServerError, FaultMode::Unavailable,
                          FaultMode::ResetMidBody, FaultMode::StallBeforeFirstByte,
                          FaultMode::StallMidBody, FaultMode::SlowTrickle, FaultMode::TruncatedBody,
                          FaultMode::ShortBodyWithoutLength, FaultMode::WrongBytes,
                          FaultMode::RedirectLoop, FaultMode::RedirectToFile,
                          FaultMode::CaptivePortalPage, FaultMode::EmptyBody),
        ::testing::Values(OnDisk::Nothing, OnDisk::GoodPackage, OnDisk::DamagedPackage)),
    [](const ::testing::TestParamInfo<std::tuple<FaultMode, OnDisk>>& info) {
        const OnDisk disk = std::get<1>(info.param);
        return std::string(FaultModeName(std::get<0>(info.param))) +
               (disk == OnDisk::Nothing       ? "_FirstStart"
                : disk == OnDisk::GoodPackage ? "_GoodPackageOnDisk"
                                              : "_DamagedPackageOnDisk");
    });

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A player who taps Retry while the server still fails sees the failure again, each time with
// nothing stored, and the tap after the server has recovered loads the package.
class StillFailing : public StartUpPath {};

TEST_F(StillFailing, EveryRetryBeforeTheServerRecoversShowsTheFailureAgain) {
    server.SetDefaultMode(FaultMode::Unavailable);
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(MakeCard());
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(RunPaced([&] {
            return FailureShown() &&
                   log.Count("Content package could not be downloaded") == std::size_t(round);
        }));
        // The player reads the sentence; the server's answer is in the log.
        EXPECT_EQ(FailureText(),
                  "The game's content cannot be downloaded: there is no connection.");
        EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(), [](const auto& line) {
            return line.text.find("HTTP status 503") != std::string::npos;
        }));
        EXPECT_EQ(server.Requests(), round * BundlesDownloadHandler::tuning.attempts);
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_FALSE(fs::exists(Part()));
        if (round < 3) {
            ASSERT_TRUE(TapRetry());
        }
    }
    server.SetDefaultMode(FaultMode::Ok);
    ASSERT_TRUE(TapRetry());
    ASSERT_TRUE(RunPaced([] { return CachedVideos::AllDataLoaded(); }));
    EXPECT_EQ(ReadFile(File()), package);
    EXPECT_FALSE(FailureShown());
}

}  // namespace
}  // namespace velmora
