#include <sqlite3.h>

#include <limits>
#include <string>

#include "platform/prefs/PrefsStoreImpl.h"

namespace nw {

using prefs_detail::OpenResult;
using prefs_detail::OpenStatus;

namespace {

// "NWPF" in ASCII, kept in the database header so another program's database is never taken
// for a store. The same number is spelled out in kCreateSchemaSql, as PRAGMAs take no parameters.
constexpr std::int32_t kApplicationId = 1314345030;
constexpr std::int32_t kSchemaVersion = 1;
// The value column has no declared type, so SQLite keeps each value's storage class as bound
// (INTEGER, REAL or TEXT) and never converts between them; that is what keeps the types apart.
constexpr const char* kCreateSchemaSql =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
    "PRAGMA application_id = 1314345030;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
// Another process (a second game instance) may hold the file for a moment.
constexpr int kBusyTimeoutMs = 2000;

bool IsCorruptionCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

OpenResult Fail(sqlite3* db) {
    int code = sqlite3_errcode(db);
    return {IsCorruptionCode(code) ? OpenStatus::Corrupt : OpenStatus::Unusable,
            sqlite3_errmsg(db)};
}

// Runs a statement that yields one integer; false (with the error in result) when it fails.
bool QueryInt(sqlite3* db, const char* sql, std::int64_t& value, OpenResult& result) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        result = Fail(db);
        return false;
    }
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) result = Fail(db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW;
}

std::string GetText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace

OpenResult PrefsStore::Impl::OpenFile(const std::string& filePath) {
    path = filePath;
    values.clear();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(filePath.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A file that cannot even be opened is not known to be corrupt; leave it alone.
        return {OpenStatus::Unusable, db ? sqlite3_errmsg(db) : "out of memory"};
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    OpenResult result;
    // A commit is durable when it returns, in either journal mode (see UseWriteAheadLog).
    if (sqlite3_exec(db, "PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Fail(db);
    }
    if (!CheckIntegrity(result)) return result;
    if (!CheckSchema(result)) return result;
    UseWriteAheadLog(false);
    if (!Load(result)) return result;
    if (sqlite3_db_readonly(db, "main") == 1) return {OpenStatus::ReadOnly, "read-only file"};
    if (!Prepare(result)) return result;
    return {};
}

bool PrefsStore::Impl::CheckIntegrity(OpenResult& result) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1);", -1, &stmt, nullptr) != SQLITE_OK) {
        result = Fail(db);
        return false;
    }
    int rc = sqlite3_step(stmt);
    std::string verdict = rc == SQLITE_ROW ? GetText(stmt, 0) : std::string();
    if (rc != SQLITE_ROW) result = Fail(db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return false;
    if (verdict != "ok") {
        result = {OpenStatus::Corrupt, "integrity check failed: " + verdict};
        return false;
    }
    return true;
}

bool PrefsStore::Impl::CheckSchema(OpenResult& result) {
    std::int64_t appId = 0;
    std::int64_t version = 0;
    std::int64_t objects = 0;
    if (!QueryInt(db, "PRAGMA application_id;", appId, result) ||
        !QueryInt(db, "PRAGMA user_version;", version, result) ||
        !QueryInt(db, "SELECT count(*) FROM sqlite_master;", objects, result)) {
        return false;
    }
    if (appId == 0 && version == 0 && objects == 0) {
        // Before the first write, so that the schema goes through the log as well.
        UseWriteAheadLog(true);
        // The new file holds no saves yet, so the schema is written without syncs of its own
        // (the log's header, its folder entry and the commit: three): the first save's sync
        // makes the schema durable with it. A crash before then leaves a file with no saves,
        // which is started afresh either way.
        sqlite3_exec(db, "PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr);
        const bool created =
            sqlite3_exec(db, kCreateSchemaSql, nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!created) result = Fail(db);
        if (sqlite3_exec(db, "PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr) !=
                SQLITE_OK &&
            created) {
            result = Fail(db);
            return false;
        }
        return created;
    }
    if (appId != kApplicationId) {
        result = {OpenStatus::Corrupt, "not a preference store database"};
        return false;
    }
    if (version != kSchemaVersion) {
        result = {OpenStatus::Corrupt, "unknown store version " + std::to_string(version)};
        return false;
    }
    std::int64_t columns = 0;
    const char* columnsSql =
        "SELECT count(*) FROM pragma_table_info('prefs') "
        "WHERE (cid = 0 AND name = 'key' AND pk = 1) OR (cid = 1 AND name = 'value');";
    if (!QueryInt(db, columnsSql, columns, result)) return false;
    if (columns != 2) {
        result = {OpenStatus::Corrupt, "table 'prefs' is missing or has other columns"};
        return false;
    }
    return true;
}

void PrefsStore::Impl::UseWriteAheadLog(bool newFile) {
    // With a rollback journal every commit creates, syncs and deletes the journal and syncs the
    // file and its folder (four syncs); appending to the write-ahead log syncs the log once,
    // which with synchronous = FULL still makes the commit durable across a crash or power
    // loss. A file that stays in rollback mode (read-only, or held by a second instance in
    // that mode) works as before, so a refusal is not an error.
    if (sqlite3_db_readonly(db, "main") == 1) return;
    // The switch writes the file's header. A new file holds nothing a crash could lose, so it
    // is written without a journal: one sync of the file instead of four.
    if (newFile) sqlite3_exec(db, "PRAGMA journal_mode = OFF;", nullptr, nullptr, nullptr);
    std::string mode;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL;", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        mode = GetText(stmt, 0);
    }
    sqlite3_finalize(stmt);
    // Never left without a journal: every later write must be all or nothing.
    if (mode != "wal") sqlite3_exec(db, "PRAGMA journal_mode = DELETE;", nullptr, nullptr, nullptr);
}

bool PrefsStore::Impl::Load(OpenResult& result) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rowid, key, value FROM prefs;", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        result = Fail(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Types first: reading a column as text converts it, and its type with it.
        const bool textKey = sqlite3_column_type(stmt, 1) == SQLITE_TEXT;
        std::string key = GetText(stmt, 1);
        // Only damage or an outside edit leaves such a row; the rest of the store is good.
        std::string problem = textKey ? LoadValue(stmt, key) : "its key is not text";
        if (!problem.empty()) damaged.push_back({sqlite3_column_int64(stmt, 0), key, problem});
    }
    if (rc != SQLITE_DONE) result = Fail(db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

std::string PrefsStore::Impl::LoadValue(sqlite3_stmt* stmt, const std::string& key) {
    switch (sqlite3_column_type(stmt, 2)) {
        case SQLITE_INTEGER: {
            std::int64_t v = sqlite3_column_int64(stmt, 2);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                return "its value " + std::to_string(v) + " is outside the int range";
            }
            values[key] = static_cast<std::int32_t>(v);
            return {};
        }
        case SQLITE_FLOAT:
            // Stored from a float, so the narrowing gives back the exact bits.
            values[key] = static_cast<float>(sqlite3_column_double(stmt, 2));
            return {};
        case SQLITE_TEXT:
            values[key] = GetText(stmt, 2);
            return {};
        default:
            return "its value is not an int, float or string";
    }
}

bool PrefsStore::Impl::Prepare(OpenResult& result) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&upsert, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2);"},
        {&remove, "DELETE FROM prefs WHERE key = ?1;"},
        {&removeAll, "DELETE FROM prefs;"},
        {&begin, "BEGIN IMMEDIATE;"},
        {&commit, "COMMIT;"},
        {&rollback, "ROLLBACK;"},
    };
    for (const auto& [stmt, sql] : statements) {
        if (sqlite3_prepare_v2(db, sql, -1, stmt, nullptr) != SQLITE_OK) {
            result = Fail(db);
            return false;
        }
    }
    return true;
}

}  // namespace nw
