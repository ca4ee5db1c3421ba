#pragma once
// The desktop preference store: one SQLite database file in the data folder.
//
// Durability: the database runs in WAL mode with synchronous=FULL and every write is one
// autocommit statement, so a value is on disk (the WAL fsynced) when the call returns true; a
// crash or kill right after loses nothing.
//
// A write that cannot be stored now (another program holds the write lock, the disk is full,
// the file has become read-only) is never dropped: it is rolled back by SQLite, logged, kept in
// memory as pending, read back as written, and stored with every later pending value in one
// transaction at the next write, at Flush() and at close. The call returns false (not yet on
// disk) and the failure handler hears of it once, until a write goes through again, so the
// player can be told. A kill while values are pending loses only those.
//
// Opening: the file is first judged on a read-only connection (quick_check, and the shape of
// its preferences table), so nothing is written into a file before it is known to be sound. A
// file that is damaged, is not a database, or holds a preferences table of another shape is
// never deleted and never used: it is renamed to "<file>.damaged-<UTC time>" (for example
// "prefs.db.damaged-20250101T120000Z", "-1", "-2"... added when that name is taken), its -wal,
// -shm and -journal siblings renamed the same way so that the set can still be opened together;
// an error that names both paths is logged, and an empty store is made at the original path.
// A store that only needs recovery (a hot journal after a crash) is recovered, not moved.
// Other failures (folders that cannot be made, a path that is a folder, a file that cannot be
// opened, a damaged file that cannot be moved) are returned, not thrown, and open nothing.
//
// Threads: main thread only. Another process using the same file is waited for a few
// milliseconds at most (busy timeout), so that no save holds up a frame; at close the pending
// values are given a second.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/Result.h"
#include "platform/services/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    struct OpenResult {
        // The store, or why it could not be opened (the failure's place is the file or the
        // folder that could not be made).
        Result<std::unique_ptr<SqlitePreferenceStore>> store;
        // Where a damaged file was moved; empty when none. Set whether or not the store then
        // opened, since the fresh file may fail too.
        std::filesystem::path movedAside;
    };

    // Opens the store in file, making it and its missing parent folders if needed.
    static OpenResult Open(const std::filesystem::path& file);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool SetInt(std::string_view key, std::int32_t value) override;
    std::int32_t GetInt(std::string_view key) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;
    bool DeleteAll() override;

    const std::filesystem::path& File() const { return file; }

    // Why values could not be stored: the lock of another program, a full disk, a file or
    // folder that cannot be written, or anything else SQLite reports.
    enum class WriteProblem { Busy, NoSpace, ReadOnly, Other };
    using FailureHandler = std::function<void(WriteProblem problem)>;
    // Called (main thread) at the first failed write after a write that went through.
    void SetFailureHandler(FailureHandler handler) { onFailure = std::move(handler); }

    // Whether the file and its lock let a write through now, tried without changing anything
    // (a write transaction begun and rolled back); at start, to tell the player before any
    // play. A full disk shows only when a write needs room.
    bool CanWrite(WriteProblem* problem = nullptr);
    // Stores the pending values; true when none are left.
    bool Flush();
    std::size_t PendingWrites() const { return pending.size(); }

private:
    enum class Outcome { Usable, Damaged, Undecided, Failed };
    struct Attempt;

    SqlitePreferenceStore(std::filesystem::path file, sqlite3* database);

    static Attempt Inspect(const std::filesystem::path& file);
    static Attempt OpenForUse(const std::filesystem::path& file);
    static Attempt Judge(const std::filesystem::path& file, int code, std::string reason);
    bool Prepare();
    // Steps the look-up of key: true, with its row current, when the key exists. The caller
    // holds a StatementUse on selectValue around the call and its reading of the row.
    bool LookUp(std::string_view key) const;

    using Value = std::variant<std::int32_t, std::string>;
    bool Store(std::string_view key, Value value);
    bool WritePending();
    bool Upsert(std::string_view key, const Value& value);
    void Failed(int code);
    const Value* Pending(std::string_view key) const;

    std::filesystem::path file;
    sqlite3* database;
    std::map<std::string, Value, std::less<>> pending;
    FailureHandler onFailure;
    bool failing = false;  // the last write did not go through
    sqlite3_stmt* selectValue = nullptr;
    sqlite3_stmt* upsertValue = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
};

}  // namespace velmora
