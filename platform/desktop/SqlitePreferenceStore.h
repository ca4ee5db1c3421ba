#pragma once
// The desktop preference store: one SQLite database file in the data folder.
//
// Durability: the database runs in WAL mode with synchronous=FULL and every write is one
// autocommit statement, so a value is on disk (the WAL fsynced) when the call returns; a crash
// or kill right after loses nothing. There is no cache: every read asks the database, so a
// read never shows a value that is not stored. A write that fails at run time (disk full, I/O
// error) is rolled back by SQLite, logged with Log::Error and reported by the result; reads
// then keep returning the previous value, the one the next run will also see, and the game
// goes on.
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
// Threads: main thread only. Another process using the same file is waited for up to a second
// (busy timeout) before an operation fails.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    struct OpenResult {
        std::unique_ptr<SqlitePreferenceStore> store;  // null when opening failed
        std::string error;                             // why it failed; empty on success
        std::filesystem::path movedAside;  // where a damaged file was moved; empty when none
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

private:
    enum class Outcome { Usable, Damaged, Undecided, Failed };
    struct Attempt;

    SqlitePreferenceStore(std::filesystem::path file, sqlite3* database);

    static Attempt Inspect(const std::filesystem::path& file);
    static Attempt OpenForUse(const std::filesystem::path& file);
    static Attempt Judge(const std::filesystem::path& file, int code, std::string reason);
    bool Prepare();
    template <class BindValue>
    bool Write(std::string_view key, BindValue bindValue);
    // Steps the look-up of key: true, with its row current, when the key exists. The caller
    // holds a StatementUse on selectValue around the call and its reading of the row.
    bool LookUp(std::string_view key) const;

    std::filesystem::path file;
    sqlite3* database;
    sqlite3_stmt* selectValue = nullptr;
    sqlite3_stmt* upsertValue = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
};

}  // namespace velmora
