/*
 * Keeps a trace of data the store cannot use, in the table prefs_damaged, and logs a warning for
 * it. Rows rejected while loading are copied and deleted from prefs in one transaction, whereas a
 * value read as the wrong type is copied and stays where it is. Both paths create the table on
 * demand and share CopyAside.
 */
#include <sqlite3.h>

#include <string>
#include <variant>

#include "platform/base/Log.h"
#include "platform/prefs/PrefsStoreImpl.h"

namespace nw {

void PrefsStore::Impl::SetDamagedRowsAside(bool canWrite) {
    if (damaged.empty()) return;
    // BEGIN IMMEDIATE takes the write lock up front, so a busy file is noticed before any row is
    // touched.
    bool moved = canWrite && db && EnsureDamagedTable() &&
                 sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (moved) {
        for (const DamagedRow& row : damaged) {
            // Each row is copied before it is deleted, and the first failure skips the remaining
            // rows.
            moved = moved && CopyAside("rowid = ?1", &row.rowid, nullptr, row.problem) &&
                    DeleteRow(row.rowid);
        }
        moved = moved && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
        // Undoes the whole group, so one value of moved holds for all the messages below.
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

void PrefsStore::Impl::ReportTypeMismatch(const std::string& key, const char* wanted) const {
    // insert reports false for a key already in the set, which ends repeated reads early.
    if (!mismatched.insert(key).second) return;
    // The key must be in values, or at() throws; the getters call this only after finding it.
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

bool PrefsStore::Impl::EnsureDamagedTable() const {
    return sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs_damaged (key, value, problem);",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PrefsStore::Impl::CopyAside(const char* where, const std::int64_t* rowid,
                                 const std::string* key, const std::string& problem) const {
    // The condition becomes part of the SQL text, so callers pass fixed strings and hand over the
    // row id or key as ?1.
    std::string sql = std::string("INSERT INTO prefs_damaged (key, value, problem) ") +
                      "SELECT key, value, ?2 FROM prefs WHERE " + where + ";";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return false;
    if (rowid) sqlite3_bind_int64(stmt, 1, *rowid);
    // A null destructor means the same as SQLITE_STATIC: the strings are not copied and must last
    // until the statement is finalized.
    if (key) sqlite3_bind_text(stmt, 1, key->data(), static_cast<int>(key->size()), nullptr);
    sqlite3_bind_text(stmt, 2, problem.data(), static_cast<int>(problem.size()), nullptr);
    bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return ok;
}

bool PrefsStore::Impl::DeleteRow(std::int64_t rowid) const {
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

std::string PrefsStore::Impl::Printable(const std::string& key) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < key.size() && i < 64; ++i) {
        // Unsigned, because a negative char would give a negative index into hex.
        auto c = static_cast<unsigned char>(key[i]);
        // Quotes and backslashes are escaped too, so the key's end stays clear inside the quoted
        // message.
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            // A newline, byte 0x0a, splits into 0 and 10 and prints as \x0a.
            out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        }
    }
    if (key.size() > 64) out += "...";
    return out;
}

}  // namespace nw
