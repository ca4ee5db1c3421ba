/*
 * Runs the package download from request to loaded clips and checks what ends up on disk, in the
 * clip cache and on the start-up screen. A test starts LoadDataAsync on a card, then runs paced
 * frames until the journal, filled by the installed screen callbacks, or the handler's cache shows
 * the awaited result. The local server can be told to misbehave for one request or for all of
 * them, which drives the retry, fallback and failure paths. The handler, the clip cache and the
 * screen are shared by the whole process, so the fixture resets them around each test. The last
 * two tests check address clean-up and clip lookup without a server.
 */
#include "content/packages/BundlesDownloadHandler.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "content/packages/CachedVideos.h"
#include "content/packages/PackageLoadingScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/Sha256.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "tests/packages/PackageSamples.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FaultServer.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The time limits are short so that a stalled or crawling transfer fails in real time while the
// test is still running its frames.
CurlDownloaderOptions QuickOptions() {
    CurlDownloaderOptions options;
    options.connectTimeout = 2s;
    options.stallTimeout = 300ms;
    options.lowSpeedLimit = 1000;
    options.lowSpeedTime = 1s;
    return options;
}

// What the start-up screen was told.
struct ScreenJournal {
    // Counts only the calls that show the bar; hiding it leaves the number alone.
    int barShown = 0;
    std::vector<float> progress;
    int completed = 0;
    std::vector<std::string> failures;  // "girl: message"
    // Holds the retry of the latest failure, since each new failure overwrites it.
    std::function<void()> retry;
};

// The package tasks on a real downloader against a server on 127.0.0.1 and the real package
// opener. Frames are paced with a short real sleep, because the transfer runs in real time
// on a worker while the frames run on a simulated clock.
class PackageTaskTest : public testing::EngineTest {
protected:
    void SetUp() override {
        // What an earlier test loaded would otherwise count as present here, and no request would
        // be made.
        BundlesDownloadHandler::Clear();
        CachedVideos::Clear();
        // The handler is given pointers to members of this fixture, so it must let go of them in
        // TearDown, before they are destroyed.
        BundlesDownloadHandler::Install({&downloader, &opener, data.Path()});
        // Five seconds of frame time before the fallback: frames run a millisecond apart, so a
        // loaded machine still sees its first byte in time; the fallback's own test shortens it.
        BundlesDownloadHandler::tuning = {5.0f, 2, 0.05f};
        // The server's root becomes the content address, and a test's path such as /Mirel/mirel is
        // looked up below it.
        BundlesDownloadHandler::SetContentServer(server.Url(""));
        PackageLoadingScreen screen;
        screen.ShowBar = [this](bool visible) { journal.barShown += visible ? 1 : 0; };
        screen.SetProgress = [this](float value) { journal.progress.push_back(value); };
        screen.Complete = [this] { ++journal.completed; };
        screen.ShowFailure = [this](const std::string& girl, const std::string& message,
                                    std::function<void()> retry) {
            journal.failures.push_back(girl + ": " + message);
            journal.retry = std::move(retry);
        };
        PackageLoadingScreen::Install(std::move(screen));
    }
    void TearDown() override {
        // This has to come first: a task still running could call the screen or use the downloader
        // after they were taken away below.
        EngineTest::TearDown();  // stops the tasks, and with them their transfers
        PackageLoadingScreen::Install({});
        BundlesDownloadHandler::Clear();
        CachedVideos::Clear();
    }

    // The object that carries a load. A second card with another name stands for the menu being
    // built again.
    Component* Card(const std::string& name = "card") {
        return GameObject::Create(name)->AddComponent<testing::Host>();
    }
    // Looks up with find, because the index operator would add an entry for the girl and change
    // the map that other checks expect to be empty. An entry whose value is false counts as not
    // loaded.
    bool Loaded(const std::string& girl = "Mirel") {
        auto found = BundlesDownloadHandler::caches.find(girl);
        return found != BundlesDownloadHandler::caches.end() && found->second;
    }
    fs::path File() const { return data.Path() / "Mirel" / "mirel"; }

    // The order of these members matters: the package comes from the samples and the server is
    // built from the package. Destruction runs the other way, so the downloader goes before the
    // server it talks to.
    PackageSamples samples;
    const std::string package = samples.Good();
    FaultServer server{package};
    CurlDownloader downloader{QuickOptions()};
    ZipContentPackageOpener opener;
    TestFolder data;
    ScreenJournal journal;
};

TEST_F(PackageTaskTest, DownloadsStoresTheBodyByteForByteAndLoadsTheClips) {
    BundlesDownloadHandler::LoadDataAsync(Card(), "Mirel", "/Mirel/mirel");
    ASSERT_TRUE(RunPaced([&] { return journal.completed > 0; }));

    EXPECT_EQ(ReadFile(File()), package);  // the lower-case file in the girl's folder
    // The .part file must be gone once the package stands under its final name.
    EXPECT_FALSE(fs::exists(File().string() + ".part"));
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(journal.barShown, 1);
    EXPECT_FALSE(journal.progress.empty());
    EXPECT_TRUE(journal.failures.empty());
    EXPECT_TRUE(CachedVideos::AllDataLoaded());
    EXPECT_TRUE(Loaded());

    VideoClipRef clip = CachedVideos::GetClip("Mirel", "clip_b");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frameCount(), 60);
    EXPECT_DOUBLE_EQ(clip->frameRate(), 30.0);
    ASSERT_EQ(clip->bytes().size(), samples.clipB.size());
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(clip->bytes().data()), clip->bytes().size()),
        samples.clipB);
}

TEST_F(PackageTaskTest, LoadsFromALocalFolderServer) {
    TestFolder served;
    fs::create_directories(served.Path() / "Mirel");
    WriteFile(served.Path() / "Mirel" / "mirel", package);
    // Replaces the address set in SetUp. The same request path now leads to a file in the served
    // folder, and the HTTP server must see no request at all.
    BundlesDownloadHandler::SetContentServer("file://" + served.Path().string());
    BundlesDownloadHandler::LoadDataAsync(Card(), "Mirel", "/Mirel/mirel");
    ASSERT_TRUE(RunPaced([&] { return journal.completed > 0; }));
    EXPECT_EQ(ReadFile(File()), package);
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(PackageTaskTest, WithThePackageFilePresentMakesNoRequestAndReportsTheLoad) {
    fs::create_directories(File().parent_path());
    WriteFile(File(), package);
    BundlesDownloadHandler::LoadDataAsync(Card(), "Mirel", "/Mirel/mirel");
    ASSERT_TRUE(RunPaced([&] { return journal.completed > 0; }));
    EXPECT_EQ(server.Requests(), 0);
    // The bar is shown for a load from disk too, not only for a download.
    EXPECT_EQ(journal.barShown, 1);
    EXPECT_TRUE(CachedVideos::GetClip("Mirel", "clip_a"));
}

TEST_F(PackageTaskTest, ASecondMenuStartLoadsNothingAndStillCompletes) {
    BundlesDownloadHandler::LoadDataAsync(Card(), "Mirel", "/Mirel/mirel");
    ASSERT_TRUE(RunPaced([&] { return journal.completed == 1; }));
    VideoClipRef first = CachedVideos::GetClip("Mirel", "clip_a");

    // The handler still knows the girl as loaded, so the second call shows no bar and sends no
    // request, yet it must report completion again or the second menu would wait forever.
    BundlesDownloadHandler::LoadDataAsync(Card("card again"), "Mirel", "/Mirel/mirel");
    ASSERT_TRUE(RunPaced([&] { return journal.completed == 2; }));
    EXPECT_EQ(journal.barShown, 1);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(CachedVideos::GetClip("Mirel", "clip_a"), first);  // the same clips, not reloaded
}

TEST_F(PackageTaskTest, OnlyTheFirstGirlCompletesTheStartUp) {
    BundlesDownloadHandler::LoadDataAsync(Card(), "Zanne", "/Zanne/zanne");
    // Waits on the cache and not on the journal, because completion is never reported for this
    // girl. The server hands out the same sample package whatever the path.
    ASSERT_TRUE(RunPaced([&] { return Loaded("Zanne"); }));
    EXPECT_TRUE(fs::exists(data.Path() / "Zanne" / "zanne"));
    EXPECT_TRUE(CachedVideos::GirlHasVideos("Zanne"));
    EXPECT_EQ(journal.completed, 0);
    EXPECT_FALSE(CachedVideos::AllDataLoaded());
}

TEST_F(PackageTaskTest, RequestsThatCannotBeServedStartNothing) {
    LogCapture log;
    struct Case {
        const char* girl;
        const char* path;
        const char* error;  // empty: silently nothing
    };
    // An empty path means there is no package and is no error. The others try to climb out with
    // "..", name another server, or use a backslash; the last two put separators into the girl's
    // name, which becomes a folder name on disk.
    const Case cases[] = {
        {"Mirel", "", ""},
        {"Mirel", "/../../etc/passwd", "Package path is not a plain path on the content server"},
        {"Mirel", "Mirel/../../x", "Package path is not a plain path on the content server"},
        {"Mirel", "http://elsewhere/x", "Package path is not a plain path on the content server"},
        {"Mirel", "Mirel\\mirel", "Package path is not a plain path on the content server"},
        {"../Mirel", "/Mirel/mirel", "Girl name cannot name a package folder"},
        {"Mi/rel", "/Mirel/mirel", "Girl name cannot name a package folder"},
    };
    for (const Case& c : cases) {
        log.Clear();
        BundlesDownloadHandler::LoadDataAsync(Card(), c.girl, c.path);
        if (c.error[0] == '\0') {
            EXPECT_TRUE(log.Lines().empty()) << c.path;
        } else {
            EXPECT_TRUE(log.ContainsError(c.error)) << c.girl << " " << c.path;
        }
    }
    // The condition never holds, so this only lets frames pass, giving a wrongly started task time
    // to show itself.
    RunPaced([] { return false; }, 30);
    EXPECT_TRUE(BundlesDownloadHandler::caches.empty());
    EXPECT_TRUE(fs::is_empty(data.Path()));  // no folder made
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(PackageTaskTest, AStoredFileThatDoesNotOpenIsMovedAsideAndFetchedAgain) {
    fs::create_directories(File().parent_path());
    // A ZIP keeps its directory at the end, so the first half of one cannot be opened.
    WriteFile(File(), package.substr(0, package.size() / 2));
    LogCapture log;
    BundlesDownloadHandler::LoadDataAsync(Card(), "Mirel", "/Mirel/mirel");
    ASSERT_TRUE(RunPaced([&] { return journal.completed > 0; }));
    EXPECT_TRUE(log.ContainsError("Content package could not be opened"));
    EXPECT_EQ(ReadFile(File()), package);
    // The unreadable file is kept unchanged under another name, which frees the real name for the
    // new download.
    EXPECT_EQ(ReadFile(File().string() + ".bad"), package.substr(0, package.size() / 2));
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(PackageTaskTest, ABodyThatDoesNotMatchTheEpisodesDigestIsNeverStored) {
    // The size is right and only the digest is wrong, so the refusal can come from nothing but the
    // digest.
    PackageCheck check{package.size(), Sha256::HexOf("something else")};
    BundlesDownloadHandler::LoadDataAsync(Card(), "Mirel", "/Mirel/mirel", check);
    ASSERT_TRUE(RunPaced([&] { return !journal.failures.empty(); }));
    EXPECT_NE(journal.failures[0].find("SHA-256"), std::string::npos) << journal.failures[0];
    EXPECT_FALSE(fs::exists(File()));
    // A mismatch counts as a failed attempt and is tried again: with 2 attempts the server sees 2
    // requests before the failure is shown.
    EXPECT_EQ(server.Requests(), BundlesDownloadHandler::tuning.attempts);
}

// Every fault: the attempts fail, nothing is stored, the failure is shown; a retry once the
// server answers well stores the package and loads it.
class PackageTaskFaults : public PackageTaskTest,
                          public ::testing::WithParamInterface<FaultMode> {};

TEST_P(PackageTaskFaults, AreShownNeverStoredAndALaterGoodAnswerLoads) {
    server.SetDefaultMode(GetParam());
    LogCapture log;
    // No digest is passed, so even the wrong bytes have to be noticed without one.
    BundlesDownloadHandler::LoadDataAsync(Card(), "Mirel", "/Mirel/mirel");
    // The higher limit leaves room for faults that end only when a time limit has run out in real
    // time, once for each attempt.
    ASSERT_TRUE(RunPaced([&] { return !journal.failures.empty(); }, 6000));
    EXPECT_TRUE(log.ContainsError("Content package could not be downloaded"));
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the girl's name. The next check asks for a message after it.
    EXPECT_EQ(journal.failures[0].rfind("Mirel: ", 0), 0u) << journal.failures[0];
    EXPECT_GT(journal.failures[0].size(), std::string("Mirel: ").size());
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(File().string() + ".part"));
    EXPECT_EQ(journal.completed, 0);
    EXPECT_FALSE(Loaded());

    // Nothing happens until the player asks.
    int requests = server.Requests();
    RunPaced([] { return false; }, 60);
    EXPECT_EQ(server.Requests(), requests);

    server.SetDefaultMode(FaultMode::Ok);
    // Calling an empty std::function would throw, so the test stops here if no retry was handed
    // over.
    ASSERT_TRUE(journal.retry);
    journal.retry();
    ASSERT_TRUE(RunPaced([&] { return journal.completed > 0; }, 6000));
    EXPECT_EQ(ReadFile(File()), package);
    EXPECT_TRUE(CachedVideos::GetClip("Mirel", "clip_a"));
    // Still the one failure from before: the retry that went well added none.
    EXPECT_EQ(journal.failures.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Server, PackageTaskFaults,
                         ::testing::Values(FaultMode::NotFound, FaultMode::ServerError,
                                           FaultMode::ResetMidBody, FaultMode::StallBeforeFirstByte,
                                           FaultMode::StallMidBody, FaultMode::TruncatedBody,
                                           FaultMode::ShortBodyWithoutLength,
                                           FaultMode::WrongBytes),
                         [](const ::testing::TestParamInfo<FaultMode>& info) {
                             // GoogleTest puts this into the test's name, so the names must be
                             // unique and made of letters and digits.
                             return std::string(FaultModeName(info.param));
                         });

TEST_F(PackageTaskTest, ARequestWithNoFirstByteIsReplacedByTheFallback) {
    // One attempt only, so only the fallback can save it: the first request hangs, and the
    // downloader would give it up only after its stall time, long after the first-byte time.
    BundlesDownloadHandler::tuning.attempts = 1;
    BundlesDownloadHandler::tuning.firstByteSeconds = 0.5f;
    // Only the next request is made to hang; the one after it gets the server's normal good
    // answer.
    server.Enqueue(FaultMode::StallBeforeFirstByte);
    BundlesDownloadHandler::LoadDataAsync(Card(), "Mirel", "/Mirel/mirel");
    ASSERT_TRUE(RunPaced([&] { return journal.completed > 0; }, 6000));
    // The hung request and its fallback make 2, although only one attempt is allowed: the fallback
    // is not counted as an attempt.
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_TRUE(journal.failures.empty());
    EXPECT_EQ(ReadFile(File()), package);
}

TEST_F(PackageTaskTest, AFailedTransferIsRetriedBeforeTheFailureIsShown) {
    // One bad answer is queued and two attempts are allowed, so the second attempt succeeds and
    // the player sees no failure.
    server.Enqueue(FaultMode::ServerError);
    BundlesDownloadHandler::LoadDataAsync(Card(), "Mirel", "/Mirel/mirel");
    ASSERT_TRUE(RunPaced([&] { return journal.completed > 0; }, 6000));
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_TRUE(journal.failures.empty());
}

TEST(ContentServerAddress, AddsHttpsToABareAddressAndEndsWithOneSlash) {
    LogCapture log;
    struct Case {
        const char* setting;
        const char* address;
    };
    const Case cases[] = {
        {"cdn.example.com/packages", "https://cdn.example.com/packages/"},
        {"  cdn.example.com//  ", "https://cdn.example.com/"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
        {"HTTPS://cdn.example.com/", "https://cdn.example.com/"},
        {"file:///srv/packages/", "file:///srv/packages/"},
        {"ftp://cdn.example.com", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BundlesDownloadHandler::ContentServerAddress(c.setting), c.address) << c.setting;
    }
    EXPECT_TRUE(log.ContainsError("Content server address has an unsupported scheme"));
}

TEST(CachedVideos, GetClipLogsOnlyForAGirlWithoutPackage) {
    CachedVideos::Clear();
    LogCapture log;
    VideoClipRef clip = VideoClip::Create({"mirel_000", 10, 10.0, 0});
    CachedVideos::GiveClips("Mirel", {clip});
    EXPECT_EQ(CachedVideos::GetClip("Mirel", "mirel_000"), clip);
    // A clip missing from a known girl's package gives null without a log line. The check for an
    // empty log has to stay ahead of the lookup for Zanne, which does log.
    EXPECT_EQ(CachedVideos::GetClip("Mirel", "mirel_999"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(CachedVideos::GetClip("Zanne", "zanne_000"), nullptr);
    EXPECT_TRUE(log.ContainsError("Girl name in videosDic not found!"));
    EXPECT_TRUE(CachedVideos::GirlHasVideos("Mirel"));
    EXPECT_FALSE(CachedVideos::GirlHasVideos("Zanne"));
    // The clips are shared by the whole process, so they are removed before another test looks.
    CachedVideos::Clear();
}

}  // namespace
}  // namespace velmora
