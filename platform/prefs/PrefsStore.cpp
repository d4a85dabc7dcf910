#include "platform/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Log.h"

namespace nw {

namespace {

constexpr const char* kMemoryPath = ":memory:";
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

using Value = std::variant<std::int32_t, float, std::string>;

// What went wrong when opening a file. Only a corrupt file is moved aside; a file that cannot be
// used for another reason (locked, no permission) is left untouched.
enum class OpenStatus { Ok, Corrupt, Unusable, ReadOnly };

struct OpenResult {
    OpenStatus status = OpenStatus::Ok;
    std::string reason;
};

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

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Renames path to the first free "<path>.corrupt", "<path>.corrupt.1", ... and returns the new
// name, or an empty string with the error in error. SQLite's side files go along, so a stale
// journal is never replayed into the fresh store.
std::string MoveAside(const std::string& path, std::string& error) {
    std::string target = path + ".corrupt";
    for (int n = 1; Exists(target); ++n) target = path + ".corrupt." + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::string side = path + suffix;
        if (!Exists(side)) continue;
        std::filesystem::rename(side, target + suffix, ec);
        if (ec) std::filesystem::remove(side, ec);
    }
    return target;
}

}  // namespace

struct PrefsStore::Impl {
    std::string path = kMemoryPath;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    std::unordered_map<std::string, Value> values;
    struct DamagedRow {
        std::int64_t rowid;
        std::string key;
        std::string problem;
    };
    // Rows that Load could not read, until SetDamagedRowsAside deals with them.
    std::vector<DamagedRow> damaged;
    // Keys already reported as read with the wrong type.
    mutable std::unordered_set<std::string> mismatched;
    int batchDepth = 0;
    // After a failed write the cache may hold a value the file lacks, so unchanged values are
    // written again instead of being skipped.
    bool hadWriteError = false;

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** stmt : {&upsert, &remove, &removeAll, &begin, &commit, &rollback}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        sqlite3_close(db);
        db = nullptr;
    }

    // Opens path (creating it when missing), checks that it is a store, and loads its values.
    OpenResult OpenFile(const std::string& filePath) {
        path = filePath;
        values.clear();
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        if (sqlite3_open_v2(filePath.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            // A file that cannot even be opened is not known to be corrupt; leave it alone.
            return {OpenStatus::Unusable, db ? sqlite3_errmsg(db) : "out of memory"};
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        OpenResult result;
        if (!CheckIntegrity(result)) return result;
        if (!CheckSchema(result)) return result;
        if (sqlite3_exec(db, "PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
            return Fail(db);
        }
        if (!Load(result)) return result;
        if (sqlite3_db_readonly(db, "main") == 1) return {OpenStatus::ReadOnly, "read-only file"};
        if (!Prepare(result)) return result;
        return {};
    }

    bool CheckIntegrity(OpenResult& result) {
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

    // Accepts an empty database (a new or never-initialised file) by creating the schema in it,
    // and otherwise only a database that carries this store's id, version and columns.
    bool CheckSchema(OpenResult& result) {
        std::int64_t appId = 0;
        std::int64_t version = 0;
        std::int64_t objects = 0;
        if (!QueryInt(db, "PRAGMA application_id;", appId, result) ||
            !QueryInt(db, "PRAGMA user_version;", version, result) ||
            !QueryInt(db, "SELECT count(*) FROM sqlite_master;", objects, result)) {
            return false;
        }
        if (appId == 0 && version == 0 && objects == 0) {
            if (sqlite3_exec(db, kCreateSchemaSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
                result = Fail(db);
                return false;
            }
            return true;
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

    bool Load(OpenResult& result) {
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

    // Reads one row's value into values; returns what is wrong with the row, or "".
    std::string LoadValue(sqlite3_stmt* stmt, const std::string& key) {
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

    // Moves the damaged rows found by Load to the table prefs_damaged, where they stay for
    // anyone who wants to mend the save by hand, and reports each one.
    void SetDamagedRowsAside(bool canWrite) {
        if (damaged.empty()) return;
        bool moved = canWrite && db && EnsureDamagedTable() &&
                     sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (moved) {
            for (const DamagedRow& row : damaged) {
                moved = moved && CopyAside("rowid = ?1", &row.rowid, nullptr, row.problem) &&
                        DeleteRow(row.rowid);
            }
            moved = moved && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (!moved) sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
        }
        for (const DamagedRow& row : damaged) {
            Log::Warning(
                "Preference store " + path + ": row " + std::to_string(row.rowid) + " (key \"" +
                Printable(row.key) + "\") is damaged: " + row.problem +
                (moved ? "; moved it to the table prefs_damaged" : "; left it in place, unread") +
                " and read the rest of the store.");
        }
        damaged.clear();
    }

    // A value read as another type than it was stored as: reported once per key, and a copy
    // of the row kept in prefs_damaged before a later write replaces it.
    void ReportTypeMismatch(const std::string& key, const char* wanted) const {
        if (!mismatched.insert(key).second) return;
        const Value& v = values.at(key);
        const char* held = std::holds_alternative<std::int32_t>(v) ? "an int"
                           : std::holds_alternative<float>(v)      ? "a float"
                                                                   : "a string";
        std::string problem = std::string("it holds ") + held + " where " + wanted + " is read";
        bool kept = db && EnsureDamagedTable() && CopyAside("key = ?1", nullptr, &key, problem);
        Log::Warning("Preference store " + path + ": key \"" + Printable(key) +
                     "\" is damaged: " + problem + "; the default is used" +
                     (kept ? " and a copy of the row is kept in the table prefs_damaged." : "."));
    }

    bool EnsureDamagedTable() const {
        return sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs_damaged (key, value, problem);",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Copies the prefs row that matches where (by rowid or by key) into prefs_damaged.
    bool CopyAside(const char* where, const std::int64_t* rowid, const std::string* key,
                   const std::string& problem) const {
        std::string sql = std::string("INSERT INTO prefs_damaged (key, value, problem) ") +
                          "SELECT key, value, ?2 FROM prefs WHERE " + where + ";";
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return false;
        if (rowid) sqlite3_bind_int64(stmt, 1, *rowid);
        if (key) sqlite3_bind_text(stmt, 1, key->data(), static_cast<int>(key->size()), nullptr);
        sqlite3_bind_text(stmt, 2, problem.data(), static_cast<int>(problem.size()), nullptr);
        bool ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_finalize(stmt);
        return ok;
    }

    bool DeleteRow(std::int64_t rowid) const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE rowid = ?1;", -1, &stmt, nullptr) !=
            SQLITE_OK) {
            return false;
        }
        sqlite3_bind_int64(stmt, 1, rowid);
        bool ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_finalize(stmt);
        return ok;
    }

    // A key for a message: control and non-ASCII bytes as \xNN, long keys cut short.
    static std::string Printable(const std::string& key) {
        static const char* hex = "0123456789abcdef";
        std::string out;
        for (std::size_t i = 0; i < key.size() && i < 64; ++i) {
            auto c = static_cast<unsigned char>(key[i]);
            if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
                out += static_cast<char>(c);
            } else {
                out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
            }
        }
        if (key.size() > 64) out += "...";
        return out;
    }

    bool Prepare(OpenResult& result) {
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

    // Steps a write statement once and reports a failure naming the store, the action and the
    // key it concerns (if any).
    bool Run(sqlite3_stmt* stmt, const char* action, const std::string* key = nullptr) {
        int rc = sqlite3_step(stmt);
        std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc == SQLITE_DONE) return true;
        hadWriteError = true;
        std::string what = key ? std::string(action) + " key \"" + *key + "\"" : action;
        Log::Error("Preference store " + path + " could not " + what + ": " + error);
        return false;
    }

    void Store(const std::string& key, Value value) {
        auto it = values.find(key);
        if (it != values.end() && !hadWriteError && IsSame(it->second, value)) return;
        if (db) {
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                sqlite3_bind_int(upsert, 2, *i);
            } else if (const auto* f = std::get_if<float>(&value)) {
                sqlite3_bind_double(upsert, 2, static_cast<double>(*f));
            } else {
                const std::string& s = std::get<std::string>(value);
                sqlite3_bind_text(upsert, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
            Run(upsert, "save", &key);
        }
        if (it != values.end()) {
            it->second = std::move(value);
        } else {
            values.emplace(key, std::move(value));
        }
    }

    // Floats compare by bits so that 0 and -0 are different values worth writing.
    static bool IsSame(const Value& a, const Value& b) {
        if (a.index() != b.index()) return false;
        if (const auto* f = std::get_if<float>(&a)) {
            return std::bit_cast<std::uint32_t>(*f) ==
                   std::bit_cast<std::uint32_t>(std::get<float>(b));
        }
        return a == b;
    }

    void EndBatch() {
        if (!db || sqlite3_get_autocommit(db)) return;
        if (Run(commit, "commit a batch")) return;
        // A failed commit leaves the transaction open; end it so later writes are autocommitted.
        if (!sqlite3_get_autocommit(db)) Run(rollback, "roll back a failed batch");
    }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrefsStore::~PrefsStore() {
    if (impl_->batchDepth > 0) impl_->EndBatch();
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    if (path == kMemoryPath) return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
    if (path.empty()) {
        Log::Error("Preference store path is empty; preferences are kept in memory for this run.");
        return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
    }

    // A first run finds no data folder yet; a failure here shows up as the open error below.
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    OpenResult result = impl->OpenFile(path);
    if (result.status == OpenStatus::Corrupt) {
        impl->Close();
        std::string error;
        std::string aside = MoveAside(path, error);
        if (aside.empty()) {
            result = {OpenStatus::Unusable,
                      "corrupted (" + result.reason + ") and could not be moved aside: " + error};
        } else {
            Log::Warning("Preference store " + path + " is corrupted (" + result.reason +
                         "); moved it to " + aside + " and started a fresh store.");
            result = impl->OpenFile(path);
            if (result.status == OpenStatus::Corrupt) result.status = OpenStatus::Unusable;
        }
    }
    if (result.status == OpenStatus::Ok || result.status == OpenStatus::ReadOnly) {
        impl->SetDamagedRowsAside(result.status == OpenStatus::Ok);
    }
    if (result.status == OpenStatus::ReadOnly) {
        // Keep what was loaded so the run still sees the player's progress.
        impl->Close();
        impl->path = kMemoryPath;
        Log::Error("Preference store " + path +
                   " is read-only; changes made in this run will not be saved.");
    } else if (result.status == OpenStatus::Unusable) {
        impl->Close();
        impl->values.clear();
        impl->path = kMemoryPath;
        Log::Error("Preference store " + path + " could not be opened (" + result.reason +
                   "); preferences are kept in memory for this run.");
    }
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

void PrefsStore::SetInt(const std::string& key, std::int32_t value) {
    impl_->Store(key, value);
}

std::int32_t PrefsStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return defaultValue;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    if (!v) impl_->ReportTypeMismatch(key, "an int");
    return v ? *v : defaultValue;
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    // SQLite turns NaN into NULL, which would silently lose the key on the next run.
    if (std::isnan(value)) {
        Log::Error("Preference store " + impl_->path + ": refused to save NaN under key \"" + key +
                   "\"; the key keeps its old value.");
        return;
    }
    impl_->Store(key, value);
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    if (!v) impl_->ReportTypeMismatch(key, "a float");
    return v ? *v : defaultValue;
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    impl_->Store(key, value);
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return defaultValue;
    const auto* v = std::get_if<std::string>(&it->second);
    if (!v) impl_->ReportTypeMismatch(key, "a string");
    return v ? *v : defaultValue;
}

bool PrefsStore::HasKey(const std::string& key) const {
    return impl_->values.contains(key);
}

void PrefsStore::DeleteKey(const std::string& key) {
    impl_->values.erase(key);
    if (!impl_->db) return;
    sqlite3_bind_text(impl_->remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    impl_->Run(impl_->remove, "delete", &key);
}

void PrefsStore::DeleteAll() {
    impl_->values.clear();
    if (impl_->db) impl_->Run(impl_->removeAll, "delete all keys");
}

void PrefsStore::BeginBatch() {
    if (impl_->batchDepth++ > 0 || !impl_->db) return;
    impl_->Run(impl_->begin, "start a batch");
}

void PrefsStore::CommitBatch() {
    if (impl_->batchDepth == 0) return;
    if (--impl_->batchDepth == 0) impl_->EndBatch();
}

const std::string& PrefsStore::GetPath() const {
    return impl_->path;
}

}  // namespace nw
