#pragma once
// A persistent key-value store of ints, floats and strings (the player preferences).
// Values live in an SQLite file; reads are served from an in-memory copy loaded at open.
// Single-threaded: call it from the engine's main thread only.

#include <cstdint>
#include <memory>
#include <string>

namespace nw {

class PrefsStore {
public:
    // Opens the store at path, creating the file (and its folder) when missing; ":memory:"
    // gives a store that keeps nothing after it is destroyed. Never fails: an unreadable file
    // is renamed to "<path>.corrupt[.N]" with a warning and a fresh store is started; when no
    // file can be used at all, an in-memory store is returned after an error line. A single
    // damaged row (a key that is not text, a value that is not an int, float or string) is
    // moved to the table prefs_damaged with a warning naming it, and the rest is read.
    static std::unique_ptr<PrefsStore> Open(const std::string& path);

    // Commits an open batch and closes the file.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Stores value under key as an int, replacing any value of any type; durable on return
    // (at CommitBatch inside a batch).
    void SetInt(const std::string& key, std::int32_t value);
    // Returns the int stored under key, or defaultValue when key is missing or holds another
    // type. Reading another type is taken for damage: it is reported once per key and a copy
    // of the row is kept in prefs_damaged (so do GetFloat and GetString).
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
    // Stores value under key as a float (read back bit for bit); NaN is refused with an error.
    void SetFloat(const std::string& key, float value);
    // Returns the float stored under key, or defaultValue when missing or of another type.
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    // Stores value under key as a string (any bytes), replacing any value of any type.
    void SetString(const std::string& key, const std::string& value);
    // Returns the string stored under key, or defaultValue when missing or of another type.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // Returns whether key holds a value of any type.
    bool HasKey(const std::string& key) const;
    // Removes key and its value; a missing key is not an error.
    void DeleteKey(const std::string& key);
    // Removes every key.
    void DeleteAll();

    // Starts grouping writes into one transaction; batches nest, the outermost commits.
    void BeginBatch();
    // Ends the batch opened by the matching BeginBatch; its writes are durable on return of the
    // outermost one. Without an open batch it does nothing.
    void CommitBatch();

    // Returns the file backing the store, or ":memory:" when nothing is written to disk.
    const std::string& GetPath() const;

private:
    struct Impl;
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace nw
