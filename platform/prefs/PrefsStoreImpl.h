#pragma once
// The state behind PrefsStore (internal to this folder): the open SQLite database, its prepared
// statements and the values loaded from it. PrefsStore.cpp writes, PrefsStoreOpen.cpp opens and
// loads, PrefsStoreDamage.cpp deals with damaged rows and values.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nw {
namespace prefs_detail {

inline constexpr const char* kMemoryPath = ":memory:";

using Value = std::variant<std::int32_t, float, std::string>;

// What went wrong when opening a file. Only a corrupt file is moved aside; a file that cannot be
// used for another reason (locked, no permission) is left untouched.
enum class OpenStatus { Ok, Corrupt, Unusable, ReadOnly };

struct OpenResult {
    OpenStatus status = OpenStatus::Ok;
    std::string reason;
};

}  // namespace prefs_detail

struct PrefsStore::Impl {
    using Value = prefs_detail::Value;
    using OpenResult = prefs_detail::OpenResult;

    std::string path = prefs_detail::kMemoryPath;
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

    // Opening (PrefsStoreOpen.cpp).
    // Opens path (creating it when missing), checks that it is a store, and loads its values.
    OpenResult OpenFile(const std::string& filePath);
    bool CheckIntegrity(OpenResult& result);
    // Accepts an empty database (a new or never-initialised file) by creating the schema in it,
    // and otherwise only a database that carries this store's id, version and columns.
    bool CheckSchema(OpenResult& result);
    // Switches the file to the write-ahead log, which makes a durable commit one sync; leaves
    // it in rollback-journal mode when the switch cannot be made. newFile: the file holds no
    // schema yet.
    void UseWriteAheadLog(bool newFile);
    bool Load(OpenResult& result);
    // Reads one row's value into values; returns what is wrong with the row, or "".
    std::string LoadValue(sqlite3_stmt* stmt, const std::string& key);
    bool Prepare(OpenResult& result);

    // Damaged rows and values (PrefsStoreDamage.cpp).
    // Moves the damaged rows found by Load to the table prefs_damaged, where they stay for
    // anyone who wants to mend the save by hand, and reports each one.
    void SetDamagedRowsAside(bool canWrite);
    // A value read as another type than it was stored as: reported once per key, and a copy
    // of the row kept in prefs_damaged before a later write replaces it.
    void ReportTypeMismatch(const std::string& key, const char* wanted) const;
    bool EnsureDamagedTable() const;
    // Copies the prefs row that matches where (by rowid or by key) into prefs_damaged.
    bool CopyAside(const char* where, const std::int64_t* rowid, const std::string* key,
                   const std::string& problem) const;
    bool DeleteRow(std::int64_t rowid) const;
    // A key for a message: control and non-ASCII bytes as \xNN, long keys cut short.
    static std::string Printable(const std::string& key);

    // Writing (PrefsStore.cpp).
    void Close();
    // Steps a write statement once and reports a failure naming the store, the action and the
    // key it concerns (if any).
    bool Run(sqlite3_stmt* stmt, const char* action, const std::string* key = nullptr);
    void Store(const std::string& key, Value value);
    // Floats compare by bits so that 0 and -0 are different values worth writing.
    static bool IsSame(const Value& a, const Value& b);
    void EndBatch();
};

}  // namespace nw
