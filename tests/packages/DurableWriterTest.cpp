#include "platform/desktop/DurableWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "tests/packages/TestFolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Small chunks and frequent syncs, so a few kilobytes cross every boundary the writer has.
constexpr std::size_t chunk = 4096;
DurableWriterOptions SmallChunks(std::uint64_t syncEvery = 2 * chunk) {
    return {chunk, 2, syncEvery};
}

struct Stream {
    const char* name;
    std::size_t size;
    std::size_t piece;  // bytes per Append
};

void PrintTo(const Stream& stream, std::ostream* out) {
    *out << stream.name;
}

class DurableWriterStreams : public ::testing::TestWithParam<Stream> {};

// Whatever the cut of the stream against the chunks, the file holds exactly the bytes in
// order and the digest is theirs.
TEST_P(DurableWriterStreams, StoresEveryByteInOrderWithItsDigest) {
    const Stream stream = GetParam();
    TestFolder folder;
    const std::string bytes = PseudoRandomBytes(stream.size, 3);
    DurableWriter writer(SmallChunks());
    ASSERT_TRUE(writer.Open(folder / "body", BodyHash::Sha256));
    for (std::size_t at = 0; at < bytes.size(); at += stream.piece) {
        const std::size_t size = std::min(stream.piece, bytes.size() - at);
        ASSERT_TRUE(writer.Append(bytes.data() + at, size));
    }
    Status finished = writer.Finish();
    ASSERT_TRUE(finished) << finished.Error();
    EXPECT_EQ(ReadFile(folder / "body"), bytes);
    EXPECT_EQ(writer.Appended(), bytes.size());
    EXPECT_EQ(writer.Digest(), Sha256::HexOf(bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, DurableWriterStreams,
    ::testing::Values(Stream{"Empty", 0, 1}, Stream{"OneByte", 1, 1},
                      Stream{"JustUnderAChunk", chunk - 1, 1000},
                      Stream{"ExactlyOneChunk", chunk, chunk},
                      Stream{"JustOverAChunk", chunk + 1, chunk},
                      Stream{"PiecesLargerThanAllChunks", 10 * chunk + 7, 3 * chunk + 1},
                      Stream{"ManySmallPiecesPastManySyncs", 40 * chunk + 5, 777}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DurableWriter, WithoutHashingGivesNoDigest) {
    TestFolder folder;
    DurableWriter writer(SmallChunks());
    ASSERT_TRUE(writer.Open(folder / "body", BodyHash::None));
    ASSERT_TRUE(writer.Append("abc", 3));
    ASSERT_TRUE(writer.Finish());
    EXPECT_EQ(ReadFile(folder / "body"), "abc");
    EXPECT_EQ(writer.Digest(), "");
}

TEST(DurableWriter, EmptiesAFileThatIsThereAndNamesOneItCannotCreate) {
    TestFolder folder;
    WriteFile(folder / "body", "an older and longer file");
    DurableWriter writer(SmallChunks());
    ASSERT_TRUE(writer.Open(folder / "body", BodyHash::None));
    ASSERT_TRUE(writer.Append("new", 3));
    ASSERT_TRUE(writer.Finish());
    EXPECT_EQ(ReadFile(folder / "body"), "new");

    DurableWriter nowhere(SmallChunks());
    Status opened = nowhere.Open(folder / "no-such-folder" / "body", BodyHash::None);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.Error().find("body: cannot create: "), std::string::npos) << opened.Error();
    EXPECT_FALSE(nowhere.Append("x", 1));
    EXPECT_FALSE(nowhere.Finish());
}

// A link planted where the part file goes (by another user of a shared folder, say) is refused:
// following it would empty the file it points to.
TEST(DurableWriter, RefusesASymbolicLinkInPlaceOfItsFile) {
    TestFolder folder;
    WriteFile(folder / "precious", "the player's own file");
    fs::create_symlink(folder / "precious", folder / "body.part");
    DurableWriter writer(SmallChunks());
    Status opened = writer.Open(folder / "body.part", BodyHash::None);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.Error().find("symbolic link"), std::string::npos) << opened.Error();
    EXPECT_EQ(ReadFile(folder / "precious"), "the player's own file");
    EXPECT_FALSE(writer.Append("x", 1));
}

// A full disk: the writer thread's failure reaches the producer, and nothing is called done.
TEST(DurableWriter, AFailedWriteFailsTheStreamWithItsReason) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    DurableWriter writer(SmallChunks(0));
    ASSERT_TRUE(writer.Open("/dev/full", BodyHash::Sha256));
    const std::string bytes = PseudoRandomBytes(chunk, 4);
    Status appended = Status::Success();
    // Bounded: the failure is seen once the writer has had the first full chunk.
    for (int i = 0; i < 1000 && appended; ++i) {
        appended = writer.Append(bytes.data(), bytes.size());
        if (appended) std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(appended);
    EXPECT_NE(
        appended.Error().find("/dev/full: cannot write: " + std::string(std::strerror(ENOSPC))),
        std::string::npos)
        << appended.Error();
    Status finished = writer.Finish();
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.Error(), appended.Error());
    EXPECT_EQ(writer.Digest(), "");
}

// A pipe to the writer, whose other end the test holds: writes block while nobody reads, and
// syncing it always fails (a pipe has nothing to sync).
class PipeTarget {
public:
    explicit PipeTarget(const fs::path& path) : path(path) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
        reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(reader, 0) << std::strerror(errno);
    }
    ~PipeTarget() {
        StopDraining();
        if (reader >= 0) ::close(reader);
    }
    // Reads everything written from now on, on a thread of its own.
    void StartDraining() {
        draining = true;
        drainer = std::thread([this] {
            char sink[65536];
            while (draining) {
                if (::read(reader, sink, sizeof sink) <= 0) std::this_thread::sleep_for(1ms);
            }
        });
    }
    void StopDraining() {
        draining = false;
        if (drainer.joinable()) drainer.join();
    }

    const fs::path path;

private:
    int reader = -1;
    std::atomic<bool> draining{false};
    std::thread drainer;
};

TEST(DurableWriter, AbortWakesAnAppendWaitingForTheDisk) {
    TestFolder folder;
    PipeTarget pipe(folder / "pipe");
    DurableWriter writer(SmallChunks(0));
    ASSERT_TRUE(writer.Open(pipe.path, BodyHash::None));
    const std::string bytes = PseudoRandomBytes(1 << 20, 6);  // far more than the pipe holds

    std::atomic<bool> returned{false};
    Status appended = Status::Success();
    std::thread producer([&] {
        appended = writer.Append(bytes.data(), bytes.size());
        returned = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(returned) << "Append should wait while the writer is stuck";
    writer.Abort();
    producer.join();
    pipe.StartDraining();  // lets the stuck write end, so the writer thread can stop
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.Error(), "cancelled");
    Status finished = writer.Finish();
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.Error(), "cancelled");
    EXPECT_FALSE(writer.Append("x", 1));
}

enum class SeenBy { Append, Finish };

struct SyncCase {
    const char* name;
    std::uint64_t syncEvery;
    SeenBy seenBy;
};

void PrintTo(const SyncCase& syncCase, std::ostream* out) {
    *out << syncCase.name;
}

class DurableWriterSync : public ::testing::TestWithParam<SyncCase> {};

// A sync that fails, in the background or at the end, fails the stream: the data may never
// reach the disk, and a background failure is reported only once by the system.
TEST_P(DurableWriterSync, AFailedSyncFailsTheStream) {
    TestFolder folder;
    PipeTarget pipe(folder / "pipe");
    pipe.StartDraining();
    DurableWriter writer(SmallChunks(GetParam().syncEvery));
    ASSERT_TRUE(writer.Open(pipe.path, BodyHash::Sha256));
    const std::string bytes = PseudoRandomBytes(chunk, 7);
    Status appended = Status::Success();
    // Bounded: a background failure shows once the writer has had two chunks.
    for (int i = 0; i < 200 && appended; ++i) {
        appended = writer.Append(bytes.data(), bytes.size());
        if (appended) std::this_thread::sleep_for(1ms);
    }
    Status finished = writer.Finish();
    ASSERT_FALSE(finished);
    EXPECT_NE(finished.Error().find("pipe: cannot sync: "), std::string::npos) << finished.Error();
    EXPECT_EQ(writer.Digest(), "");
    if (GetParam().seenBy == SeenBy::Append) {
        ASSERT_FALSE(appended);
        EXPECT_EQ(appended.Error(), finished.Error());
    } else {
        EXPECT_TRUE(appended) << appended.Error();
    }
}

INSTANTIATE_TEST_SUITE_P(Syncs, DurableWriterSync,
                         ::testing::Values(SyncCase{"InTheBackground", chunk, SeenBy::Append},
                                           SyncCase{"AtTheEnd", 0, SeenBy::Finish}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
