/*
 * Serves reads of typed preferences from a map in memory and sends changes to an SQLite file
 * through prepared statements. Open ends with a store backed by a file, possibly a fresh one after
 * a corrupt file was renamed, or with one kept in memory, where db stays null and writes reach the
 * map alone. The setters meet in Store, which writes the row through Run and then updates the map.
 * Nested batches share one counter and one transaction, which EndBatch closes.
 */
#include "platform/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>
#include <variant>

#include "platform/base/Log.h"
#include "platform/prefs/PrefsStoreImpl.h"

namespace nw {

using prefs_detail::kMemoryPath;
using prefs_detail::OpenResult;
using prefs_detail::OpenStatus;
using prefs_detail::Value;

namespace {

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as a taken name.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Renames path to the first free "<path>.corrupt", "<path>.corrupt.1", ... and returns the new
// name, or an empty string with the error in error. SQLite's side files go along, so a stale
// journal is never replayed into the fresh store.
std::string MoveAside(const std::string& path, std::string& error) {
    std::string target = path + ".corrupt";
    // With "p.corrupt" and "p.corrupt.1" both present, the loop stops at "p.corrupt.2".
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

void PrefsStore::Impl::Close() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // some. Finalizing or closing null does nothing, so Close may run again from ~Impl after Open
    // has called it.
    for (sqlite3_stmt** stmt : {&upsert, &remove, &removeAll, &begin, &commit, &rollback}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
}

bool PrefsStore::Impl::Run(sqlite3_stmt* stmt, const char* action, const std::string* key) {
    int rc = sqlite3_step(stmt);
    // The message is copied now, since later calls on the connection may overwrite it.
    std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
    sqlite3_reset(stmt);
    // Text is bound without a copy, so the bindings are dropped before the caller's strings can go
    // away.
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    hadWriteError = true;
    std::string what = key ? std::string(action) + " key \"" + *key + "\"" : action;
    Log::Error("Preference store " + path + " could not " + what + ": " + error);
    return false;
}

void PrefsStore::Impl::Store(const std::string& key, Value value) {
    auto it = values.find(key);
    // The skip saves a disk write for an unchanged value. It stays off once any write has failed,
    // as the flag is not set back.
    if (it != values.end() && !hadWriteError && IsSame(it->second, value)) return;
    if (db) {
        // SQLITE_STATIC makes SQLite read key and value in place; both must stay unchanged until
        // Run has stepped the statement, so value is moved into the map only afterwards.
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
    // The map takes the new value even if the write failed, so this run reads what was set. The
    // iterator is still valid because Run does not touch values.
    if (it != values.end()) {
        it->second = std::move(value);
    } else {
        values.emplace(key, std::move(value));
    }
}

bool PrefsStore::Impl::IsSame(const Value& a, const Value& b) {
    // An int 1 and a float 1.0 differ here, so a change of type is written; it also guarantees
    // that the std::get below finds a float.
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) {
        // 0.0f is 0x00000000 and -0.0f is 0x80000000, though == would call them equal.
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

void PrefsStore::Impl::EndBatch() {
    // Autocommit is on when no transaction is open, for instance because the begin failed or
    // SQLite already rolled back by itself; a COMMIT would then be an error.
    if (!db || sqlite3_get_autocommit(db)) return;
    if (Run(commit, "commit a batch")) return;
    // A failed commit leaves the transaction open; end it so later writes are autocommitted.
    if (!sqlite3_get_autocommit(db)) Run(rollback, "roll back a failed batch");
}

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrefsStore::~PrefsStore() {
    // Ends the batch at whatever depth it stands. This must precede the destruction of impl_,
    // which closes the connection and would discard an uncommitted transaction.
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
        // OpenFile leaves the connection open on failure. It has to be closed before the rename,
        // and before the second OpenFile overwrites db.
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
            // Moving aside is tried once; a second corrupt result falls through to the in-memory
            // store instead of looping.
            if (result.status == OpenStatus::Corrupt) result.status = OpenStatus::Unusable;
        }
    }
    if (result.status == OpenStatus::Ok || result.status == OpenStatus::ReadOnly) {
        // Runs while the connection is still open, since moving rows needs it. A read-only file
        // gets the warnings but no move.
        impl->SetDamagedRowsAside(result.status == OpenStatus::Ok);
    }
    if (result.status == OpenStatus::ReadOnly) {
        // Keep what was loaded so the run still sees the player's progress.
        impl->Close();
        // GetPath now tells callers that nothing is saved, while the log line below still names
        // the file through the parameter.
        impl->path = kMemoryPath;
        Log::Error("Preference store " + path +
                   " is read-only; changes made in this run will not be saved.");
    } else if (result.status == OpenStatus::Unusable) {
        impl->Close();
        // Loading may have filled part or all of the map before a later step failed; the run
        // starts empty instead.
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
    // No conversion takes place: after SetFloat("k", 2.0f), GetInt("k", 5) reports the mismatch
    // and returns 5.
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
    // The key leaves the map whether or not the DELETE below succeeds. Deleting an absent row
    // still ends in SQLITE_DONE, so it is not reported as a failure.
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
    // The depth is counted even without a database, so that CommitBatch calls pair up. Only the
    // step from 0 to 1 begins a transaction; if that fails, the writes that follow are committed
    // one by one.
    if (impl_->batchDepth++ > 0 || !impl_->db) return;
    impl_->Run(impl_->begin, "start a batch");
}

void PrefsStore::CommitBatch() {
    // Keeps the depth from reaching -1. From there the next BeginBatch would start a transaction
    // and leave the depth at 0, and its CommitBatch would return here without committing.
    if (impl_->batchDepth == 0) return;
    // After two BeginBatch calls the first CommitBatch takes the depth from 2 to 1 and writes
    // nothing; the second reaches 0 and commits.
    if (--impl_->batchDepth == 0) impl_->EndBatch();
}

const std::string& PrefsStore::GetPath() const {
    return impl_->path;
}

}  // namespace nw
