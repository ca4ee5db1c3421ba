#include "platform/desktop/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A write waits for another program's lock for less than a frame; what does not get through
// is kept pending and tried again, never waited for. At open and at close there is no frame
// to hold up, and a longer wait rides out a short write elsewhere.
constexpr int busyTimeoutMilliseconds = 1000;
constexpr int writeBusyTimeoutMilliseconds = 8;

// Siblings that belong to the database file: moved with it when it is damaged, because a WAL or
// a hot journal left beside a fresh file would be replayed into it.
constexpr std::array<std::string_view, 3> siblingSuffixes = {"-wal", "-shm", "-journal"};

constexpr int maximumAsideAttempts = 100;

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    std::string text = path.string();
    text += suffix;
    return fs::path(text);
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text, length);
}

// Binds text, never as SQL NULL: an empty string_view may carry a null pointer, which SQLite
// would bind as NULL. SQLITE_STATIC is safe because every use clears its bindings before the
// caller's text can go away.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

// Runs sql to its end. firstValue, if given, receives the first column of the first row.
int Execute(sqlite3* database, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    bool firstRow = true;
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW && firstRow && firstValue) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        if (code == SQLITE_ROW) firstRow = false;
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

Status CreateParentFolders(const fs::path& file) {
    const fs::path parent = file.parent_path();
    if (parent.empty()) return Status::Success();
    std::error_code error;
    fs::create_directories(parent, error);
    if (error) {
        return Failure("Could not make the folder " + Quoted(parent) +
                           " of the preference store: " + error.message(),
                       parent.string());
    }
    return Status::Success();
}

bool NameIsFree(const fs::path& candidate) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(candidate, error))) return false;
    for (std::string_view suffix : siblingSuffixes) {
        if (fs::exists(fs::symlink_status(WithSuffix(candidate, suffix), error))) return false;
    }
    return true;
}

fs::path FreeAsideName(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    for (int attempt = 0; attempt < maximumAsideAttempts; ++attempt) {
        fs::path candidate(attempt == 0 ? base : base + "-" + std::to_string(attempt));
        if (NameIsFree(candidate)) return candidate;
    }
    return {};
}

// Renames file and its siblings out of the way, keeping the siblings' suffixes so the set can
// still be opened together.
struct MoveResult {
    fs::path target;  // where the database file went; empty if it did not move
    Status status;    // whether the file and all its siblings moved
};

MoveResult MoveAside(const fs::path& file) {
    const fs::path target = FreeAsideName(file);
    if (target.empty()) {
        return {{}, Status::Failure("no free name to move " + Quoted(file) + " aside")};
    }
    std::error_code error;
    fs::rename(file, target, error);
    if (error) {
        return {{},
                Status::Failure("could not move " + Quoted(file) + " aside: " + error.message())};
    }
    for (std::string_view suffix : siblingSuffixes) {
        const fs::path sibling = WithSuffix(file, suffix);
        if (!fs::exists(fs::symlink_status(sibling, error))) continue;
        fs::rename(sibling, WithSuffix(target, suffix), error);
        if (error) {
            return {target, Status::Failure("could not move " + Quoted(sibling) +
                                            " aside: " + error.message())};
        }
    }
    return {target, Status::Success()};
}

MoveResult MoveAsideAndReport(const fs::path& file, const std::string& reason) {
    MoveResult moved = MoveAside(file);
    if (!moved.status.Ok()) {
        moved.status = Failure("The preference store " + Quoted(file) + " is damaged (" + reason +
                                   ") and " + moved.status.Error(),
                               file.string());
        Log::Error(moved.status.Error());
        return moved;
    }
    Log::Error("The preference store " + Quoted(file) + " is damaged (" + reason +
               "); moved it to " + Quoted(moved.target) + " and started an empty store");
    return moved;
}

struct Problem {
    int code;  // SQLITE_OK when there is none
    std::string reason;
};

// The first reads of the file: one that is not a database fails here, a damaged one reports its
// first problem instead of "ok", and a database whose preferences table has another shape is
// not a store of ours. A database without that table is an empty store.
Problem Check(sqlite3* database) {
    std::string check;
    if (int code = Execute(database, "PRAGMA quick_check", &check); code != SQLITE_OK) {
        return {code, sqlite3_errmsg(database)};
    }
    if (check != "ok") return {SQLITE_CORRUPT, check};
    std::string columns;
    if (int code = Execute(database,
                           "SELECT group_concat(name, ',') FROM pragma_table_info('preferences')",
                           &columns);
        code != SQLITE_OK) {
        return {code, sqlite3_errmsg(database)};
    }
    if (!columns.empty() && columns != "name,value") {
        return {SQLITE_NOTADB, "not a preference store: its preferences table holds " + columns};
    }
    return {SQLITE_OK, {}};
}

// Puts a statement back for its next use, whatever path the using function leaves by.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

}  // namespace

struct SqlitePreferenceStore::Attempt {
    Outcome outcome;
    std::unique_ptr<SqlitePreferenceStore> store;  // set when usable
    std::string reason;                            // why not, when not usable
};

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const fs::path& file) {
    using Opened = Result<std::unique_ptr<SqlitePreferenceStore>>;
    if (Status made = CreateParentFolders(file); !made.Ok()) return {made.Problem(), {}};
    std::error_code statusError;
    const fs::file_status status = fs::status(file, statusError);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return {Failure("The preference store " + Quoted(file) + " is not a file", file.string()),
                {}};
    }

    const Attempt inspection = Inspect(file);
    if (inspection.outcome == Outcome::Failed) {
        return {Failure(inspection.reason, file.string()), {}};
    }
    fs::path movedAside;
    if (inspection.outcome == Outcome::Damaged) {
        MoveResult moved = MoveAsideAndReport(file, inspection.reason);
        if (!moved.status.Ok()) return {moved.status.Problem(), moved.target};
        movedAside = std::move(moved.target);
    }

    Attempt opened = OpenForUse(file);
    if (opened.outcome == Outcome::Damaged && movedAside.empty()) {
        // Only a file that needed recovery the inspection could not make gets here.
        opened.store.reset();
        MoveResult moved = MoveAsideAndReport(file, opened.reason);
        if (!moved.status.Ok()) return {moved.status.Problem(), moved.target};
        movedAside = std::move(moved.target);
        opened = OpenForUse(file);
    }
    if (opened.outcome == Outcome::Usable) {
        return {Opened::Success(std::move(opened.store)), movedAside};
    }
    if (opened.outcome == Outcome::Damaged) {
        opened.reason = "The preference store " + Quoted(file) + " is damaged: " + opened.reason;
    }
    return {Failure(std::move(opened.reason), file.string()), movedAside};
}

// Judges the file on a read-only connection that does not checkpoint on close, so a file found
// damaged is moved aside with its bytes and its WAL as they were found (SQLite may add empty
// -wal and -shm files, which move with it).
SqlitePreferenceStore::Attempt SqlitePreferenceStore::Inspect(const fs::path& file) {
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(file, sizeError);
    if (sizeError || size == 0) return {Outcome::Usable, nullptr, {}};  // nothing to judge yet

    sqlite3* database = nullptr;
    const int openCode = sqlite3_open_v2(file.c_str(), &database,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_EXRESCODE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(database, sqlite3_close_v2);
    if (openCode != SQLITE_OK) {
        return Judge(file, openCode,
                     database ? sqlite3_errmsg(database) : sqlite3_errstr(openCode));
    }
    sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(database, busyTimeoutMilliseconds);
    const Problem problem = Check(database);
    // A hot journal or a WAL that needs recovery cannot be dealt with read-only; the read-write
    // connection recovers it and checks again.
    if ((problem.code & 0xff) == SQLITE_READONLY) return {Outcome::Undecided, nullptr, {}};
    return Judge(file, problem.code, problem.reason);
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::OpenForUse(const fs::path& file) {
    sqlite3* database = nullptr;
    const int openCode = sqlite3_open_v2(
        file.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
        nullptr);
    // The store owns the handle from here on (even a failed open leaves one to close).
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, database));
    if (openCode != SQLITE_OK) {
        return Judge(file, openCode,
                     database ? sqlite3_errmsg(database) : sqlite3_errstr(openCode));
    }
    sqlite3_busy_timeout(database, busyTimeoutMilliseconds);
    if (Problem problem = Check(database); problem.code != SQLITE_OK) {
        return Judge(file, problem.code, problem.reason);
    }

    std::string journalMode;
    if (int code = Execute(database, "PRAGMA journal_mode=WAL", &journalMode); code != SQLITE_OK) {
        return Judge(file, code, sqlite3_errmsg(database));
    }
    if (journalMode != "wal") {
        // A file system without shared memory: the rollback journal with FULL sync is as
        // durable, only slower.
        Log::Info("The preference store runs with the " + journalMode + " journal, not WAL");
    }
    for (const char* sql :
         {"PRAGMA synchronous=FULL",
          "CREATE TABLE IF NOT EXISTS preferences (name TEXT PRIMARY KEY NOT NULL, value) "
          "WITHOUT ROWID"}) {
        if (int code = Execute(database, sql); code != SQLITE_OK) {
            return Judge(file, code, sqlite3_errmsg(database));
        }
    }
    if (!store->Prepare()) {
        return Judge(file, sqlite3_extended_errcode(database), sqlite3_errmsg(database));
    }
    sqlite3_busy_timeout(database, writeBusyTimeoutMilliseconds);
    return {Outcome::Usable, std::move(store), {}};
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::Judge(const fs::path& file, int code,
                                                            std::string reason) {
    if (code == SQLITE_OK) return {Outcome::Usable, nullptr, {}};
    if (IsDamage(code)) return {Outcome::Damaged, nullptr, std::move(reason)};
    return {Outcome::Failed, nullptr,
            "Could not open the preference store " + Quoted(file) + ": " + reason};
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, sqlite3* database)
    : file(std::move(file)), database(database) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (!pending.empty() && upsertValue != nullptr) {
        sqlite3_busy_timeout(database, busyTimeoutMilliseconds);
        if (!WritePending()) {
            Log::Error("The preference store " + Quoted(file) + " could not store " +
                       std::to_string(pending.size()) + " values before closing");
        }
    }
    for (sqlite3_stmt* statement : {selectValue, upsertValue, deleteAll}) {
        sqlite3_finalize(statement);
    }
    // Closing the last connection checkpoints the WAL into the database file.
    if (int code = sqlite3_close(database); code != SQLITE_OK) {
        Log::Error("Could not close the preference store " + Quoted(file) + ": " +
                   sqlite3_errstr(code));
    }
}

bool SqlitePreferenceStore::Prepare() {
    const auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(database, sql, -1, SQLITE_PREPARE_PERSISTENT, statement,
                                  nullptr) == SQLITE_OK;
    };
    return prepare("SELECT value FROM preferences WHERE name = ?1", &selectValue) &&
           prepare(
               "INSERT INTO preferences (name, value) VALUES (?1, ?2) "
               "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
               &upsertValue) &&
           prepare("DELETE FROM preferences", &deleteAll);
}

static SqlitePreferenceStore::WriteProblem ProblemOf(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return SqlitePreferenceStore::WriteProblem::Busy;
        case SQLITE_FULL:
            return SqlitePreferenceStore::WriteProblem::NoSpace;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return SqlitePreferenceStore::WriteProblem::ReadOnly;
        default:
            return SqlitePreferenceStore::WriteProblem::Other;
    }
}

bool SqlitePreferenceStore::Upsert(std::string_view key, const Value& value) {
    StatementUse use(upsertValue);
    int code = BindText(upsertValue, 1, key);
    if (code == SQLITE_OK) {
        code = std::holds_alternative<std::int32_t>(value)
                   ? sqlite3_bind_int64(upsertValue, 2, std::get<std::int32_t>(value))
                   : BindText(upsertValue, 2, std::get<std::string>(value));
    }
    if (code == SQLITE_OK) code = sqlite3_step(upsertValue);
    return code == SQLITE_DONE;
}

// Every pending value in one transaction: all of them are stored, or none and they stay.
bool SqlitePreferenceStore::WritePending() {
    if (pending.empty()) return true;
    if (Execute(database, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
    for (const auto& [key, value] : pending) {
        if (!Upsert(key, value)) {
            Execute(database, "ROLLBACK");
            return false;
        }
    }
    if (Execute(database, "COMMIT") != SQLITE_OK) {
        Execute(database, "ROLLBACK");
        return false;
    }
    pending.clear();
    return true;
}

void SqlitePreferenceStore::Failed(int code) {
    const bool first = !failing;
    failing = true;
    if (first && onFailure) onFailure(ProblemOf(code));
}

bool SqlitePreferenceStore::Store(std::string_view key, Value value) {
    if (pending.empty() && Upsert(key, value)) {
        failing = false;
        return true;
    }
    // Behind values that are still pending, this one goes with them, so the file never holds
    // a later value without the earlier ones.
    const int code = pending.empty() ? sqlite3_extended_errcode(database) : SQLITE_OK;
    pending.insert_or_assign(std::string(key), std::move(value));
    if (code == SQLITE_OK && WritePending()) {
        failing = false;
        return true;
    }
    Log::Error("Could not save the preference \"" + std::string(key) + "\" in " + Quoted(file) +
               ": " + sqlite3_errmsg(database) + "; it is kept and tried again");
    Failed(code == SQLITE_OK ? sqlite3_extended_errcode(database) : code);
    return false;
}

bool SqlitePreferenceStore::Flush() {
    if (WritePending()) {
        failing = false;
        return true;
    }
    Failed(sqlite3_extended_errcode(database));
    return false;
}

bool SqlitePreferenceStore::CanWrite(WriteProblem* problem) {
    int code = sqlite3_db_readonly(database, "main") == 1 ? SQLITE_READONLY
                                                          : Execute(database, "BEGIN IMMEDIATE");
    if (code == SQLITE_OK) Execute(database, "ROLLBACK");
    if (code == SQLITE_OK) return true;
    if (problem) *problem = ProblemOf(code);
    return false;
}

const SqlitePreferenceStore::Value* SqlitePreferenceStore::Pending(std::string_view key) const {
    auto found = pending.find(key);
    return found == pending.end() ? nullptr : &found->second;
}

bool SqlitePreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    return Store(key, value);
}

bool SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Store(key, std::string(value));
}

bool SqlitePreferenceStore::LookUp(std::string_view key) const {
    int code = BindText(selectValue, 1, key);
    if (code == SQLITE_OK) code = sqlite3_step(selectValue);
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) {
        Log::Error("Could not read the preference \"" + std::string(key) + "\" from " +
                   Quoted(file) + ": " + sqlite3_errmsg(database));
    }
    return false;
}

std::int32_t SqlitePreferenceStore::GetInt(std::string_view key) const {
    if (const Value* waiting = Pending(key)) {
        return std::holds_alternative<std::int32_t>(*waiting) ? std::get<std::int32_t>(*waiting)
                                                              : 0;
    }
    StatementUse use(selectValue);
    if (!LookUp(key) || sqlite3_column_type(selectValue, 0) != SQLITE_INTEGER) return 0;
    const sqlite3_int64 value = sqlite3_column_int64(selectValue, 0);
    // Only another program could have put a wider integer here; it is not one of ours.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<std::int32_t>(value);
}

std::string SqlitePreferenceStore::GetString(std::string_view key) const {
    if (const Value* waiting = Pending(key)) {
        return std::holds_alternative<std::string>(*waiting) ? std::get<std::string>(*waiting)
                                                             : std::string();
    }
    StatementUse use(selectValue);
    if (!LookUp(key) || sqlite3_column_type(selectValue, 0) != SQLITE_TEXT) return {};
    const unsigned char* text = sqlite3_column_text(selectValue, 0);
    const int length = sqlite3_column_bytes(selectValue, 0);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length))
                : std::string();
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    if (Pending(key) != nullptr) return true;
    StatementUse use(selectValue);
    return LookUp(key);
}

bool SqlitePreferenceStore::DeleteAll() {
    StatementUse use(deleteAll);
    if (sqlite3_step(deleteAll) == SQLITE_DONE) {
        pending.clear();
        return true;
    }
    Log::Error("Could not delete the preferences in " + Quoted(file) + ": " +
               sqlite3_errmsg(database));
    return false;
}

}  // namespace velmora
