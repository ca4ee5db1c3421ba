/*
 * Downloads from a local FaultServer, which answers well unless a fault is queued, and checks what
 * is left on disk. A download is started, polled until it leaves Running, and then judged by its
 * state, its error and the files. The body is written to a .part file beside the destination, so a
 * failed download must remove that file and leave an earlier package as it was. Size, digest and
 * the request's own check are each made to fail in turn, as are the transfer, the disk and the
 * URL.
 */
#include "platform/desktop/CurlDownloader.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "content/packages/PackageFailure.h"
#include "platform/desktop/Sha256.h"
#include "tests/packages/TestFolder.h"
#include "tests/support/FaultServer.h"
#include "tests/support/ScratchMount.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Short enough that a stalled or trickling answer is given up within a second.
CurlDownloaderOptions QuickOptions() {
    CurlDownloaderOptions options;
    options.connectTimeout = 2s;
    // Appears in the expected error texts as 300 ms; change both together.
    options.stallTimeout = 300ms;
    // Catches what the stall timeout cannot: an answer that keeps sending a little. Under 1000
    // bytes per second for lowSpeedTime, libcurl gives up with "Operation too slow".
    options.lowSpeedLimit = 1000;
    options.lowSpeedTime = 1s;
    // The redirect loop's expected error, "Maximum (3) redirects followed", quotes this number.
    options.maxRedirects = 3;
    return options;
}

// Polls the way the frame loop does, bounded.
DownloadState WaitForEnd(const Download& download) {
    // When the time runs out the state is still Running, so the caller's ASSERT fails instead of
    // the test hanging.
    auto until = std::chrono::steady_clock::now() + 10s;
    while (download.State() == DownloadState::Running && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(2ms);
    }
    return download.State();
}

class DownloadFixture : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, not in the order written here: body
    // must stay above server, and folder above destination. The body has 256 x 1024 = 262144
    // bytes, a number the expected errors quote, as they do its half, 131072.
    DownloadFixture()
        : body(PseudoRandomBytes(256 * 1024, 5)), server(body), downloader(QuickOptions()) {}

    // Describes the good body truthfully; a test then alters the one field it is about.
    DownloadRequest Request(std::string url) const {
        return {std::move(url), destination, body.size(), Sha256::HexOf(body), {}};
    }
    // Appends to the whole name, so mirel becomes mirel.part in the same folder.
    fs::path Part() const { return fs::path(destination.string() + ".part"); }

    TestFolder folder;
    const std::string body;
    FaultServer server;
    CurlDownloader downloader;
    const fs::path destination = folder / "mirel";
};

TEST_F(DownloadFixture, StoresAVerifiedBody) {
    std::unique_ptr<Download> download = downloader.Start(Request(server.Url()));
    ASSERT_EQ(WaitForEnd(*download), DownloadState::Succeeded) << download->Error();
    EXPECT_EQ(ReadFile(destination), body);
    EXPECT_FALSE(fs::exists(Part()));
    EXPECT_EQ(download->BytesReceived(), body.size());
    EXPECT_EQ(download->TotalBytes(), body.size());
    EXPECT_EQ(download->Progress(), 1.f);
}

// A full disk during a download: the player's sentence says so, the part is gone, the package
// stored before is untouched, and the same download goes through once there is room.
TEST_F(DownloadFixture, AFullDiskStoresNothingAndTheDownloadGoesThroughWhenSpaceReturns) {
    // 64 KiB cannot take the 256 KiB body, so the disk fills during the transfer. Where the mount
    // cannot be made the test skips.
    testing::ScratchMount mount(folder / "small", 64 * 1024);
    if (!mount.Mounted()) GTEST_SKIP() << mount.Why();
    const fs::path target = folder / "small" / "mirel";
    WriteFile(target, "the package of an earlier run");
    DownloadRequest request = Request(server.Url());
    request.destination = target;

    std::unique_ptr<Download> full = downloader.Start(request);
    ASSERT_EQ(WaitForEnd(*full), DownloadState::Failed);
    EXPECT_NE(full->Error().find("No space left on device"), std::string::npos) << full->Error();
    // Ties the downloader's wording to the classifier: a reworded error could lose its kind, and
    // with it the right sentence for the player.
    EXPECT_EQ(ClassifyPackageFailure(full->Error()), PackageFailureKind::NoSpaceLeft);
    EXPECT_FALSE(fs::exists(target.string() + ".part"));
    EXPECT_EQ(ReadFile(target), "the package of an earlier run");

    // 1 MiB has room for the earlier package and the new part side by side.
    ASSERT_TRUE(mount.Resize(1024 * 1024));
    std::unique_ptr<Download> roomy = downloader.Start(request);
    ASSERT_EQ(WaitForEnd(*roomy), DownloadState::Succeeded) << roomy->Error();
    EXPECT_EQ(ReadFile(target), body);
}

TEST_F(DownloadFixture, StoresAnyBodyWhenNothingIsExpected) {
    std::unique_ptr<Download> download =
        downloader.Start({server.Url(), destination, std::nullopt, "", {}});
    ASSERT_EQ(WaitForEnd(*download), DownloadState::Succeeded) << download->Error();
    EXPECT_EQ(ReadFile(destination), body);
}

TEST_F(DownloadFixture, AcceptsADigestInUpperCase) {
    DownloadRequest request = Request(server.Url());
    // Changes the letters a to f of the hex digest; the digits stay as they are.
    for (char& c : request.expectedSha256) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::unique_ptr<Download> download = downloader.Start(request);
    ASSERT_EQ(WaitForEnd(*download), DownloadState::Succeeded) << download->Error();
}

struct Fault {
    FaultMode mode;
    const char* error;
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << FaultModeName(fault.mode);
}

enum class OnDisk { Nothing, GoodPackage };

// DownloadFixture is already a GoogleTest Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FaultyDownload : public DownloadFixture,
                       public ::testing::WithParamInterface<std::tuple<Fault, OnDisk>> {};

// The whole promise of a download: a bad answer stores nothing and says why, a package already
// on disk survives it, and the next good answer is stored.
TEST_P(FaultyDownload, StoresNothingAndTheNextGoodAnswerIsStored) {
    auto [fault, onDisk] = GetParam();
    const std::string previous = "the good package from an earlier run";
    if (onDisk == OnDisk::GoodPackage) WriteFile(destination, previous);

    // Used up by the first download, so the second, to the same URL, gets the good answer.
    server.Enqueue(fault.mode);
    std::unique_ptr<Download> bad = downloader.Start(Request(server.Url()));
    ASSERT_EQ(WaitForEnd(*bad), DownloadState::Failed);
    EXPECT_NE(bad->Error().find(fault.error), std::string::npos) << bad->Error();
    // rfind with position 0 looks at the very start and nowhere else, so this demands that the
    // error begins with the URL.
    EXPECT_EQ(bad->Error().rfind(server.Url() + ": ", 0), 0u) << bad->Error();
    EXPECT_FALSE(fs::exists(Part()));
    if (onDisk == OnDisk::GoodPackage) {
        EXPECT_EQ(ReadFile(destination), previous);
    } else {
        EXPECT_FALSE(fs::exists(destination));
    }

    std::unique_ptr<Download> good = downloader.Start(Request(server.Url()));
    ASSERT_EQ(WaitForEnd(*good), DownloadState::Succeeded) << good->Error();
    EXPECT_EQ(ReadFile(destination), body);
    EXPECT_FALSE(fs::exists(Part()));
}

// Combines 12 faults with 2 disk states into 24 tests. TruncatedBody announces its length, so
// libcurl itself misses 262144 - 131072 = 131072 bytes. ShortBodyWithoutLength gives libcurl
// nothing to compare with, and the size in the request has to catch it.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyDownload,
    ::testing::Combine(
        ::testing::Values(
            Fault{FaultMode::NotFound, "HTTP status 404"},
            Fault{FaultMode::ServerError, "HTTP status 500"},
            Fault{FaultMode::Unavailable, "HTTP status 503"},
            Fault{FaultMode::ResetMidBody, "Connection reset by peer"},
            Fault{FaultMode::StallBeforeFirstByte, "stalled: no data for 300 ms"},
            Fault{FaultMode::StallMidBody, "stalled: no data for 300 ms"},
            Fault{FaultMode::SlowTrickle, "Operation too slow"},
            Fault{FaultMode::TruncatedBody, "transfer closed with 131072 bytes remaining"},
            Fault{FaultMode::ShortBodyWithoutLength, "received 131072 bytes, expected 262144"},
            Fault{FaultMode::WrongBytes, "SHA-256"},
            Fault{FaultMode::RedirectLoop, "Maximum (3) redirects followed"},
            Fault{FaultMode::RedirectToFile, "Protocol \"file\" not supported"}),
        ::testing::Values(OnDisk::Nothing, OnDisk::GoodPackage)),
    [](const auto& info) {
        // Each mode occurs twice, so the disk state must be part of the name to keep it unique, as
        // in NotFound_FirstStart and NotFound_PackageOnDisk.
        return std::string(FaultModeName(std::get<0>(info.param).mode)) +
               (std::get<1>(info.param) == OnDisk::Nothing ? "_FirstStart" : "_PackageOnDisk");
    });

// A body of several of the writer's chunks and a piece of one, which the pieces libcurl hands
// over never line up with: stored byte for byte, and one wrong byte anywhere refuses it.
TEST(LargeDownload, StoresABodyOfManyChunksExactlyAndRefusesOneWrongByte) {
    TestFolder folder;
    // 5 x 1048576 + 13 = 5242893 bytes; the odd 13 leave a last piece that fills no chunk.
    const std::string body = PseudoRandomBytes((5u << 20) + 13, 8);
    FaultServer server(body);
    CurlDownloader downloader(QuickOptions());
    const fs::path destination = folder / "mirel";
    const DownloadRequest request{server.Url(), destination, body.size(), Sha256::HexOf(body), {}};

    // The bad answer comes first, while the destination does not exist yet, so a file there could
    // only have come from it.
    server.Enqueue(FaultMode::WrongBytes);
    std::unique_ptr<Download> wrong = downloader.Start(request);
    ASSERT_EQ(WaitForEnd(*wrong), DownloadState::Failed);
    EXPECT_NE(wrong->Error().find("SHA-256"), std::string::npos) << wrong->Error();
    EXPECT_FALSE(fs::exists(destination));
    EXPECT_FALSE(fs::exists(destination.string() + ".part"));

    std::unique_ptr<Download> good = downloader.Start(request);
    ASSERT_EQ(WaitForEnd(*good), DownloadState::Succeeded) << good->Error();
    EXPECT_EQ(good->BytesReceived(), body.size());
    // EXPECT_EQ would print both bodies of 5 MB on a failure.
    EXPECT_TRUE(ReadFile(destination) == body) << "the stored file differs from the body";
}

TEST_F(DownloadFixture, TheRequestsOwnCheckSeesTheWholePartAndCanRefuseIt) {
    const std::string previous = "the package from an earlier run";
    WriteFile(destination, previous);
    std::string seen;
    DownloadRequest request = Request(server.Url());
    // Runs after the body is complete and before it replaces the destination. It fills seen by
    // reference, so the test reads seen only once the download has ended.
    request.verify = [&seen](const fs::path& part) {
        seen = ReadFile(part);
        return Status::Failure("not a package");
    };
    std::unique_ptr<Download> refused = downloader.Start(request);
    ASSERT_EQ(WaitForEnd(*refused), DownloadState::Failed);
    EXPECT_EQ(seen, body);
    EXPECT_EQ(refused->Error(), server.Url() + ": not a package");
    EXPECT_EQ(ReadFile(destination), previous);
    EXPECT_FALSE(fs::exists(Part()));

    // The same request with a check that agrees now goes through, so the refusal came from the
    // check alone.
    request.verify = [](const fs::path&) { return Status::Success(); };
    std::unique_ptr<Download> accepted = downloader.Start(request);
    ASSERT_EQ(WaitForEnd(*accepted), DownloadState::Succeeded) << accepted->Error();
    EXPECT_EQ(ReadFile(destination), body);
}

TEST_F(DownloadFixture, RefusesABodyOfAnnouncedWrongSizeBeforeReadingIt) {
    DownloadRequest request = Request(server.Url());
    // Size is the one thing wrong, 262145 against the announced 262144; the digest still fits the
    // body.
    request.expectedSize = body.size() + 1;
    std::unique_ptr<Download> download = downloader.Start(request);
    ASSERT_EQ(WaitForEnd(*download), DownloadState::Failed);
    EXPECT_NE(download->Error().find("the server announced 262144 bytes, expected 262145"),
              std::string::npos)
        << download->Error();
    // The announced length was enough to refuse, so no byte of the body was taken.
    EXPECT_EQ(download->BytesReceived(), 0u);
    EXPECT_FALSE(fs::exists(destination));
}

TEST_F(DownloadFixture, CancelStopsAStalledTransferAtOnce) {
    // Both limits lie far beyond the 10 s of WaitForEnd, so the download can't end in time unless
    // Cancel ends it.
    CurlDownloaderOptions patient = QuickOptions();
    patient.stallTimeout = 60s;
    patient.lowSpeedTime = 60s;
    CurlDownloader slowToGiveUp(patient);
    server.Enqueue(FaultMode::StallMidBody);
    std::unique_ptr<Download> download = slowToGiveUp.Start(Request(server.Url()));
    // Waits for the first bytes, so that the cancel strikes in the middle of the body with a part
    // under way.
    auto until = std::chrono::steady_clock::now() + 5s;
    while (download->BytesReceived() == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_GT(download->BytesReceived(), 0u);
    EXPECT_EQ(download->State(), DownloadState::Running);
    EXPECT_GT(download->Progress(), 0.f);
    EXPECT_LT(download->Progress(), 1.f);

    download->Cancel();
    ASSERT_EQ(WaitForEnd(*download), DownloadState::Failed);
    EXPECT_EQ(download->Error(), server.Url() + ": cancelled");
    EXPECT_FALSE(fs::exists(destination));
    EXPECT_FALSE(fs::exists(Part()));
}

TEST_F(DownloadFixture, DroppingARunningDownloadLeavesNoPart) {
    CurlDownloaderOptions patient = QuickOptions();
    patient.stallTimeout = 60s;
    CurlDownloader slowToGiveUp(patient);
    server.Enqueue(FaultMode::StallBeforeFirstByte);
    // Dropped right after the start. The checks below do not wait, so the destructor must have
    // finished with the files when it returns.
    slowToGiveUp.Start(Request(server.Url())).reset();
    EXPECT_FALSE(fs::exists(destination));
    EXPECT_FALSE(fs::exists(Part()));
}

TEST_F(DownloadFixture, RefusesOtherProtocolsAndAMissingFolder) {
    // Refused for the protocol itself; the error must say so rather than report a failed
    // connection.
    for (const char* url :
         {"ftp://127.0.0.1:1/package", "gopher://127.0.0.1:1/", "dict://127.0.0.1:1/x"}) {
        std::unique_ptr<Download> download = downloader.Start(Request(url));
        ASSERT_EQ(WaitForEnd(*download), DownloadState::Failed) << url;
        EXPECT_NE(download->Error().find("not supported"), std::string::npos) << download->Error();
    }
    DownloadRequest nowhere = Request(server.Url());
    // The folder is not created for the caller: opening the part fails, and the error names that
    // file.
    nowhere.destination = folder / "no-such-folder" / "mirel";
    std::unique_ptr<Download> download = downloader.Start(nowhere);
    ASSERT_EQ(WaitForEnd(*download), DownloadState::Failed);
    EXPECT_NE(download->Error().find("mirel.part: cannot create"), std::string::npos)
        << download->Error();
    // Neither the foreign URLs nor the missing folder led to a request, so the part is opened
    // before the server is asked.
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_FALSE(fs::exists(destination));
}

TEST_F(DownloadFixture, ReadsALocalFolderThroughFileUrls) {
    fs::path served = folder / "server";
    fs::create_directory(served);
    WriteFile(served / "package", body);
    // A file URL is accepted when the request itself names it, while a redirect to one is refused
    // in the Faults table.
    std::unique_ptr<Download> download =
        downloader.Start(Request("file://" + (served / "package").string()));
    ASSERT_EQ(WaitForEnd(*download), DownloadState::Succeeded) << download->Error();
    EXPECT_EQ(ReadFile(destination), body);

    // Fails after the first download was stored, so the checks below show that the stored body
    // outlives it.
    std::unique_ptr<Download> missing =
        downloader.Start(Request("file://" + (served / "absent").string()));
    ASSERT_EQ(WaitForEnd(*missing), DownloadState::Failed);
    EXPECT_NE(missing->Error().find("absent: "), std::string::npos) << missing->Error();
    EXPECT_EQ(ReadFile(destination), body);
    EXPECT_FALSE(fs::exists(Part()));
}

}  // namespace
}  // namespace velmora
