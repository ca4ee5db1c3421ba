// What the SQLite store adds to the contract: values outlive the process, a write is on disk
// when it returns, damaged files are moved aside, and failures are reported, not thrown.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/desktop/SqlitePreferenceStore.h"
#include "services/TempDir.h"
#include "support/ScratchMount.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using services_test::ReadBytes;
using services_test::TempDir;
using services_test::WriteBytes;

// Exit codes of the forked children; 0 means every step went as expected.
enum ChildExit { ChildOk = 0, ChildOpenFailed, ChildWriteFailed, ChildUnexpected };

// Gives a path the way the store's messages show it. The closing quote makes a match exact:
// "prefs.db" in quotes is not found inside the longer name of a file moved aside.
std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// True if a single captured line of level Error contains every one of the parts; parts spread over
// two lines do not count. This ties the name of a value to the file it could not be written to.
bool HasErrorNaming(const LogCapture& capture, const std::vector<std::string>& parts) {
    return std::any_of(capture.Lines().begin(), capture.Lines().end(), [&](const auto& line) {
        return line.level == LogLevel::Error &&
               std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
                   return line.text.find(part) != std::string::npos;
               });
    });
}

// Returns the raw wait status and not the exit code, so callers must take it apart with WIFEXITED
// or WIFSIGNALED. It is -1 if the wait itself failed.
int WaitForChild(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return status;
}

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    // Opens the store where the opening is expected to go well: an error or a file moved aside
    // fails the test. It uses EXPECT because gtest's ASSERT macros need a function returning void,
    // so callers check the returned pointer themselves before using it. Tests that expect trouble
    // call Open directly.
    std::unique_ptr<SqlitePreferenceStore> OpenStore() {
        SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(file);
        EXPECT_TRUE(opened.store) << opened.store.Error();
        EXPECT_EQ(opened.store.Error(), "");
        EXPECT_TRUE(opened.movedAside.empty()) << opened.movedAside;
        return std::move(opened.store).Value();
    }

    // Every name in the folder that starts with the store's file name and ".damaged-".
    std::vector<fs::path> AsideFiles() const {
        // A WAL moved aside with its database has the same prefix and is listed too. After
        // sorting, the database comes before its own "-wal", because a shorter name sorts ahead of
        // a longer one that begins with it.
        std::vector<fs::path> found;
        const std::string prefix = file.filename().string() + ".damaged-";
        for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path())) {
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // Must stay declared before the file path, since members are initialised in order and the path
    // is built from this folder.
    TempDir dir;
    // A test may point this elsewhere before it opens the store; OpenStore and AsideFiles both
    // follow it.
    fs::path file = dir / "prefs.db";
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopening) {
    {
        // The inner block destroys this store, so the values read after it come from the file and
        // not from memory.
        std::unique_ptr<SqlitePreferenceStore> store = OpenStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("Coins", 25));
        ASSERT_TRUE(store->SetString("MirelEp1Photos", "7:0|0|0|0|0|0|1"));
        // The same name is written as an integer and then as text. A name holds one value, so the
        // text wins, and GetInt then gives 0 and does not convert "1".
        ASSERT_TRUE(store->SetInt("Lang", 1));
        ASSERT_TRUE(store->SetString("Lang", "1"));
        ASSERT_TRUE(store->SetString("Язык", "Русский"));
    }
    std::unique_ptr<SqlitePreferenceStore> store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Coins"), 25);
    EXPECT_EQ(store->GetString("MirelEp1Photos"), "7:0|0|0|0|0|0|1");
    EXPECT_EQ(store->GetString("Lang"), "1");
    EXPECT_EQ(store->GetInt("Lang"), 0) << "the text replaced the integer for good";
    EXPECT_EQ(store->GetString("Язык"), "Русский");
    EXPECT_FALSE(store->HasKey("AdsReward"));
}

TEST_F(SqlitePreferenceStoreTest, DeleteAllSurvivesReopening) {
    {
        std::unique_ptr<SqlitePreferenceStore> store = OpenStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("Coins", 25));
        // The value was stored before it was deleted, so a deletion that only reached memory would
        // bring "Coins" back on reopening.
        ASSERT_TRUE(store->DeleteAll());
    }
    std::unique_ptr<SqlitePreferenceStore> store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("Coins"));
}

TEST_F(SqlitePreferenceStoreTest, MakesMissingParentFolders) {
    // Two levels of folders are missing here, not just the last one.
    file = dir / "data" / "velmora" / "prefs.db";
    std::unique_ptr<SqlitePreferenceStore> store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->File(), file);
    ASSERT_TRUE(store->SetInt("Coins", 1));
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(SqlitePreferenceStoreTest, OpenReturnsAnErrorWhenTheFolderCannotBeMade) {
    // A plain file in the folder's place makes the opening fail without relying on permissions,
    // which do not bind the root user.
    WriteBytes(dir / "blocker", "a file where a folder should be");
    file = dir / "blocker" / "prefs.db";
    SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(file);
    EXPECT_FALSE(opened.store);
    // The error names the blocking file and not the prefs.db that was asked for.
    EXPECT_NE(opened.store.Error().find(Quoted(dir / "blocker")), std::string::npos)
        << opened.store.Error();
    EXPECT_EQ(ReadBytes(dir / "blocker"), "a file where a folder should be");
}

TEST_F(SqlitePreferenceStoreTest, AFolderInThePlaceOfTheFileIsAnErrorAndIsLeftAlone) {
    // The folder has something in it, so the last checks can show that it was neither emptied nor
    // moved. A folder is not a damaged store and must not be treated like one.
    fs::create_directories(file / "inside");
    SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(file);
    EXPECT_FALSE(opened.store);
    EXPECT_NE(opened.store.Error().find(Quoted(file)), std::string::npos) << opened.store.Error();
    EXPECT_TRUE(opened.movedAside.empty());
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_TRUE(AsideFiles().empty());
}

// A failure to open names the path it stopped at, apart from its text, for a caller that points
// the player there.
TEST_F(SqlitePreferenceStoreTest, AFailureToOpenNamesThePathItStoppedAt) {
    WriteBytes(dir / "blocker", "a file where a folder should be");
    fs::create_directories(dir / "folder.db");
    // In the first case the place is the parent that is in the way, in the second it is the path
    // asked for.
    const struct {
        fs::path file;
        fs::path place;
    } cases[] = {
        {dir / "blocker" / "prefs.db", dir / "blocker"},
        {dir / "folder.db", dir / "folder.db"},
    };
    for (const auto& c : cases) {
        SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(c.file);
        ASSERT_FALSE(opened.store) << c.file;
        EXPECT_EQ(opened.store.Problem().Place(), c.place.string());
    }
}

// The child writes and dies at once, without closing the store: the value must already be in
// the files it leaves behind.
TEST_F(SqlitePreferenceStoreTest, AWriteIsOnDiskWhenTheCallReturns) {
    // The child must leave through _exit or a signal. If it returned from the test body, it would
    // go on to run the rest of the suite as a second test runner.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(file);
        if (!opened.store) _exit(ChildOpenFailed);
        if (!opened.store.Value()->SetInt("Coins", 42) ||
            !opened.store.Value()->SetString("Lang", "1")) {
            _exit(ChildWriteFailed);
        }
        // SIGKILL cannot be caught, so no destructor runs and nothing gets a last chance to be
        // written. The line after it is reached only if raise fails.
        raise(SIGKILL);
        _exit(ChildUnexpected);
    }
    const int status = WaitForChild(child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    // SQLite removes the WAL when the last connection closes in good order, so finding it here
    // proves that the child skipped that step.
    EXPECT_TRUE(fs::exists(file.string() + "-wal")) << "the store was never closed";

    std::unique_ptr<SqlitePreferenceStore> store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Coins"), 42);
    EXPECT_EQ(store->GetString("Lang"), "1");
}

// A file limit makes the big write fail the way a full disk does, in a child so the limit
// does not reach the test runner. Nothing is dropped: the value is kept, read back, and stored
// once there is room again.
TEST_F(SqlitePreferenceStoreTest, AWriteThatFailsIsKeptAndStoredOnceThereIsRoom) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        LogCapture capture;
        SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(file);
        if (!opened.store) _exit(ChildOpenFailed);
        SqlitePreferenceStore& store = *opened.store.Value();
        int told = 0;
        store.SetFailureHandler([&](SqlitePreferenceStore::WriteProblem) { ++told; });
        // A small value is stored while there is still room, so the big write that follows
        // replaces something already on disk.
        if (!store.SetString("Statistic", "Ep1:57/100")) _exit(ChildWriteFailed);

        // By default this signal kills a process that writes past its limit. Ignored, it lets the
        // write return an error, which is what the store has to deal with.
        signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        // Only the soft limit is lowered, so the child may raise it again without special rights.
        // At 256 KiB it is a sixteenth of the 4 MiB value written next.
        limited.rlim_cur = 256 * 1024;
        setrlimit(RLIMIT_FSIZE, &limited);
        const std::string big(4 * 1024 * 1024, 'x');
        const bool stored = store.SetString("Statistic", big);
        const bool reported = HasErrorNaming(capture, {"\"Statistic\"", Quoted(file)});
        // The disk refused this value, so it must be served from what the store keeps in memory.
        const bool readBack = store.GetString("Statistic") == big;
        // The integer is tiny, yet its write must also report false, since the big value before it
        // is still waiting. Both are then pending, which makes PendingWrites 2, while the handler
        // has been told only once.
        const bool behind = !store.SetInt("Coins", 5) && store.GetInt("Coins") == 5;
        const bool toldOnce = told == 1 && store.PendingWrites() == 2;
        setrlimit(RLIMIT_FSIZE, &previous);

        // The limit is lifted before this, so Flush can now store both values, and none may stay
        // pending.
        const bool goesOn = store.Flush() && store.PendingWrites() == 0;
        // The separate results are folded into one exit code, since a gtest failure noted in the
        // child would not reach the parent.
        _exit(!stored && reported && readBack && behind && toldOnce && goesOn ? ChildOk
                                                                              : ChildUnexpected);
    }
    const int status = WaitForChild(child);
    ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
    ASSERT_EQ(WEXITSTATUS(status), ChildOk);

    std::unique_ptr<SqlitePreferenceStore> store = OpenStore();
    ASSERT_TRUE(store);
    // Comparing the size keeps a failure from printing four million characters.
    EXPECT_EQ(store->GetString("Statistic").size(), 4u * 1024 * 1024);
    EXPECT_EQ(store->GetInt("Coins"), 5);
}

// Another program holding the write lock: a save does not wait for it, is kept and read back,
// the player's handler hears of it once, and everything kept is stored with the first write
// after the lock is gone, or at close.
TEST_F(SqlitePreferenceStoreTest, WritesBlockedByAnotherProgramAreKeptUntilTheLockGoes) {
    // One round lets a new write carry the kept values to disk, the other leaves that to the
    // closing of the store.
    for (bool storedAtClose : {false, true}) {
        SCOPED_TRACE(storedAtClose ? "stored at close" : "stored by the next write");
        std::error_code ignored;
        // The second round needs a new file: the first one leaves "Level" behind, and the last
        // check of the second round expects it to be absent.
        fs::remove(file, ignored);
        std::unique_ptr<SqlitePreferenceStore> store = OpenStore();
        ASSERT_TRUE(store);
        std::vector<SqlitePreferenceStore::WriteProblem> told;
        store->SetFailureHandler([&](SqlitePreferenceStore::WriteProblem p) { told.push_back(p); });
        ASSERT_TRUE(store->SetInt("Coins", 3));

        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, whereas a plain BEGIN would take none
        // until its first statement. To SQLite a second connection counts as another writer even
        // within the same process.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        {
            LogCapture capture;
            EXPECT_FALSE(store->CanWrite());
            EXPECT_FALSE(store->SetInt("Coins", 8));
            EXPECT_FALSE(store->SetString("Statistic", "Ep1:80/100"));
            // Unlike the two writes before it, a DeleteAll that cannot reach the disk has no
            // effect and is not kept for later. "Coins" still reads 8, "Statistic" is still there,
            // and only those two are pending.
            EXPECT_FALSE(store->DeleteAll());
            EXPECT_TRUE(HasErrorNaming(capture, {"\"Coins\"", Quoted(file)}));
            EXPECT_EQ(store->GetInt("Coins"), 8);
            EXPECT_TRUE(store->HasKey("Statistic"));
            EXPECT_EQ(store->PendingWrites(), 2u);
        }
        // Three calls were refused, but the handler hears of the trouble once, and of its kind.
        EXPECT_EQ(told, std::vector{SqlitePreferenceStore::WriteProblem::Busy});
        // The lock ends with the transaction, so this has to come before the store is expected to
        // write again.
        EXPECT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_close(other), SQLITE_OK);

        if (!storedAtClose) {
            EXPECT_TRUE(store->CanWrite());
            // This write takes the two kept values with it, so nothing is pending once it returns
            // true.
            EXPECT_TRUE(store->SetInt("Level", 2));
            EXPECT_EQ(store->PendingWrites(), 0u);
        }
        // In the "stored at close" round nothing has been written since the lock went, so
        // destroying the store is what must put 8 and "Ep1:80/100" on disk.
        store.reset();
        store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("Coins"), 8);
        EXPECT_EQ(store->GetString("Statistic"), "Ep1:80/100");
        // "Level" was written in the first round only, which confirms that each round took its own
        // way.
        EXPECT_EQ(store->HasKey("Level"), !storedAtClose);
    }
}

// A real full disk (a small tmpfs): told by its kind, and the kept values stored once the disk
// has room; the folder made read-only afterwards is found by CanWrite before any play.
TEST_F(SqlitePreferenceStoreTest, AFullDiskAndAReadOnlyFolderAreFoundAndOutlived) {
    const fs::path folder = dir / "small";
    testing::ScratchMount mount(folder, 512 * 1024);
    // Mounting needs rights that not every machine grants, so a refusal skips the test and does
    // not fail it.
    if (!mount.Mounted()) GTEST_SKIP() << mount.Why();
    file = folder / "prefs.db";
    std::unique_ptr<SqlitePreferenceStore> store = OpenStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("Coins", 3));
    std::vector<SqlitePreferenceStore::WriteProblem> told;
    store->SetFailureHandler([&](SqlitePreferenceStore::WriteProblem p) { told.push_back(p); });

    {
        // Everything the file system has left goes to a filler file.
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // The stream turns false at the first block that cannot be written, which is what ends the
        // loop.
        while (filler.write(block.data(), block.size())) {
        }
    }
    LogCapture capture;
    SqlitePreferenceStore::WriteProblem problem{};
    // 64 KiB cannot fit on the filled disk, so the write is refused as NoSpace while the value
    // stays readable from memory.
    EXPECT_FALSE(store->SetString("Statistic", std::string(64 * 1024, 's')));
    EXPECT_EQ(told, std::vector{SqlitePreferenceStore::WriteProblem::NoSpace});
    EXPECT_EQ(store->GetString("Statistic").size(), 64u * 1024);

    // Removing the filler gives the room back; the next Flush has to store the kept value without
    // it being set again.
    fs::remove(folder / "filler");
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->CanWrite());

    // The store is closed first, since a file system cannot be remounted read-only while a file on
    // it is open for writing.
    store.reset();
    ASSERT_TRUE(mount.SetReadOnly(true));
    SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(file);
    // Both outcomes are accepted, an opened store that can be read or a refusal to open. Either
    // way the caller must learn of it, from CanWrite as ReadOnly or from a non-empty error.
    if (opened.store) {
        EXPECT_FALSE(opened.store.Value()->CanWrite(&problem));
        EXPECT_EQ(problem, SqlitePreferenceStore::WriteProblem::ReadOnly);
        EXPECT_EQ(opened.store.Value()->GetString("Statistic").size(), 64u * 1024);
    } else {
        EXPECT_NE(opened.store.Error(), "") << "a store that cannot be opened says why";
    }
    if (opened.store) opened.store.Value().reset();
    ASSERT_TRUE(mount.SetReadOnly(false));
}

// A store left in the middle of a rollback-journal transaction, as a file system without WAL
// support leaves it after a crash: the hot journal cannot be rolled back by the read-only
// inspection, so the store must be recovered by the real opening, not moved aside or refused.
TEST_F(SqlitePreferenceStoreTest, AHotJournalIsRolledBackAndTheStoreKept) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        sqlite3* database = nullptr;
        if (sqlite3_open(file.c_str(), &database) != SQLITE_OK) _exit(ChildOpenFailed);
        // "Coins" is inserted before BEGIN and so is committed; the 2000 filler rows, about 1 MB,
        // never are. A cache of one page makes SQLite write changed pages into the database before
        // any commit, so the journal is really needed to undo them. The table has to be one the
        // store accepts as its own, or the file would be moved aside as a foreign one.
        const char* setUp =
            "PRAGMA journal_mode=DELETE; PRAGMA cache_size=1;"
            "CREATE TABLE preferences (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO preferences VALUES ('Coins', 7);"
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
            "  INSERT INTO preferences SELECT 'filler' || i, zeroblob(500) FROM n;";
        if (sqlite3_exec(database, setUp, nullptr, nullptr, nullptr) != SQLITE_OK) {
            _exit(ChildWriteFailed);
        }
        // Dying inside the open transaction leaves the journal next to a half-changed database.
        raise(SIGKILL);
        _exit(ChildUnexpected);
    }
    const int status = WaitForChild(child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    // Checked before the store is opened, because without the journal the rest of the test would
    // prove nothing.
    ASSERT_TRUE(fs::exists(file.string() + "-journal")) << "the child left no hot journal";

    std::unique_ptr<SqlitePreferenceStore> store = OpenStore();
    ASSERT_TRUE(store);
    // The committed 7 is kept and the unfinished rows are gone, so the journal was played back and
    // the file not merely accepted as it stood.
    EXPECT_EQ(store->GetInt("Coins"), 7);
    EXPECT_FALSE(store->HasKey("filler1"));
    EXPECT_TRUE(AsideFiles().empty());
}

// A real store file cut short, as a crash of the file system or a bad copy leaves it.
std::string TruncatedStoreBytes(const TempDir& dir) {
    const fs::path source = dir / "source.db";
    {
        SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(source);
        if (!opened.store) return {};
        // 200 values of 300 characters make 60,000 bytes of text, so the file spans many pages and
        // half of it is a real loss.
        for (int index = 0; index < 200; ++index) {
            opened.store.Value()->SetString("MirelEp1/" + std::to_string(index),
                                            std::string(300, 'p'));
        }
    }
    // Read after the block above has closed the store, when SQLite has moved the WAL's content
    // into the main file.
    const std::string bytes = ReadBytes(source);
    fs::remove(source);
    // The first half keeps SQLite's header, so the file still looks like a database at its start
    // and the damage lies in the pages that are gone.
    return bytes.substr(0, bytes.size() / 2);
}

// One kind of damage. The content comes from a function because some cases have to build a
// database in the test's own folder, which does not exist yet when the parameters are listed.
struct DamageCase {
    const char* name;
    std::string (*bytes)(const TempDir&);
    const char* walBytes;  // a WAL left beside the file, or null
};

// Uses WithParamInterface and not TestWithParam, because the fixture already derives from Test and
// a second Test base would be ambiguous.
class DamagedStoreTest : public SqlitePreferenceStoreTest,
                         public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideWithItsSiblingsAndAnEmptyStoreTakesItsPlace) {
    const std::string original = GetParam().bytes(dir);
    // The builders return nothing when they fail, and an empty file would count as a new store and
    // not as a damaged one.
    ASSERT_FALSE(original.empty());
    WriteBytes(file, original);
    if (GetParam().walBytes) WriteBytes(file.string() + "-wal", GetParam().walBytes);

    LogCapture capture;
    // Open is called directly, since OpenStore would fail the test for any file moved aside.
    SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(file);
    ASSERT_TRUE(opened.store) << opened.store.Error();
    // Moving a file aside does not make the opening a failure: it shows in movedAside and in the
    // log, while Error stays empty.
    EXPECT_EQ(opened.store.Error(), "");

    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_FALSE(opened.movedAside.empty());
    ASSERT_FALSE(aside.empty());
    // The list is sorted, so the database itself comes before the WAL that may have moved with it.
    EXPECT_EQ(aside.front(), opened.movedAside);
    EXPECT_EQ(ReadBytes(opened.movedAside), original);
    EXPECT_TRUE(HasErrorNaming(capture, {Quoted(file), Quoted(opened.movedAside)}));
    if (GetParam().walBytes) {
        // The WAL takes the database's new name plus "-wal", so the two still belong together, and
        // the new store does not start beside a log that is not its own.
        EXPECT_EQ(ReadBytes(opened.movedAside.string() + "-wal"), GetParam().walBytes);
        EXPECT_NE(ReadBytes(file.string() + "-wal"), GetParam().walBytes);
    }

    // The truncated store once held this name, so nothing of it may show up in the new one.
    EXPECT_FALSE(opened.store.Value()->HasKey("MirelEp1/0"));
    ASSERT_TRUE(opened.store.Value()->SetInt("Coins", 9));
    // Closed before the file is opened again, so the 9 read below comes from disk.
    opened.store.Value().reset();

    std::unique_ptr<SqlitePreferenceStore> reopened = OpenStore();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("Coins"), 9);
    EXPECT_EQ(AsideFiles(), aside) << "a healthy store moves nothing";
    EXPECT_EQ(ReadBytes(opened.movedAside), original);
}

std::string GarbageBytes(const TempDir&) {
    std::string bytes;
    // The bytes are the same on every run and begin 11, 48, 85, which is not how an SQLite file
    // starts. As 37 is odd, each byte value turns up within the first 256.
    for (int index = 0; index < 5000; ++index) bytes += static_cast<char>((index * 37 + 11) % 256);
    return bytes;
}

std::string ForeignDatabaseBytes(const TempDir& dir) {
    const fs::path source = dir / "foreign.db";
    sqlite3* database = nullptr;
    if (sqlite3_open(source.c_str(), &database) != SQLITE_OK) return {};
    // A perfectly healthy database whose table has the right name but other columns. It shows that
    // a file is judged by its layout too, and not only by whether SQLite can read it.
    sqlite3_exec(database, "CREATE TABLE preferences (a, b); INSERT INTO preferences VALUES (1, 2)",
                 nullptr, nullptr, nullptr);
    // Closed before its bytes are read, so the file is complete without any journal beside it.
    sqlite3_close(database);
    const std::string bytes = ReadBytes(source);
    fs::remove(source);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(DamageCase{"Garbage", GarbageBytes, nullptr},
                      DamageCase{"GarbageWithWal", GarbageBytes, "left-over write-ahead log"},
                      DamageCase{"TruncatedStore", TruncatedStoreBytes, nullptr},
                      DamageCase{"ForeignDatabase", ForeignDatabaseBytes, nullptr}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(SqlitePreferenceStoreTest, TwoDamagedFilesInTurnGetTwoNames) {
    // The second round overwrites the healthy store that the first one left. The two moves follow
    // at once on each other, so the new names have to differ even then, or the first file would be
    // lost.
    for (int round = 0; round < 2; ++round) {
        WriteBytes(file, "not a database, round " + std::to_string(round));
        LogCapture capture;
        SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(file);
        ASSERT_TRUE(opened.store) << opened.store.Error();
    }
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    // Sorted by content, because the order of the names need not follow the order of the rounds.
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], "not a database, round 0");
    EXPECT_EQ(contents[1], "not a database, round 1");
}

TEST_F(SqlitePreferenceStoreTest, AnEmptyFileIsAnEmptyStoreAndStaysInPlace) {
    // SQLite takes a file of zero length for a new database, so this is not damage; OpenStore also
    // checks that nothing was moved aside.
    WriteBytes(file, "");
    std::unique_ptr<SqlitePreferenceStore> store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_TRUE(store->SetInt("Coins", 1));
    EXPECT_TRUE(AsideFiles().empty());
}

}  // namespace
}  // namespace velmora
