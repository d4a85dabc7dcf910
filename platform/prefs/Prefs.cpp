/*
 * Routes static preference calls to one replaceable store. Each call looks the store up again
 * through GetCurrent, so a swap takes effect from the next call on.
 */
#include "platform/prefs/Prefs.h"

#include <memory>

namespace nw {

namespace {
PrefsStore* current = nullptr;

PrefsStore& GetFallbackStore() {
    // Opened on first use and kept until the process ends, so values written here are still there
    // after another store was current for a while.
    static std::unique_ptr<PrefsStore> store = PrefsStore::Open(":memory:");
    return *store;
}
}  // namespace

void Prefs::SetCurrent(PrefsStore* store) {
    // Only the pointer is kept, and the previous store is neither closed nor copied from.
    current = store;
}

PrefsStore& Prefs::GetCurrent() {
    return current ? *current : GetFallbackStore();
}

void Prefs::SetInt(const std::string& key, std::int32_t value) {
    GetCurrent().SetInt(key, value);
}

std::int32_t Prefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    return GetCurrent().GetInt(key, defaultValue);
}

void Prefs::SetFloat(const std::string& key, float value) {
    GetCurrent().SetFloat(key, value);
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return GetCurrent().GetFloat(key, defaultValue);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    GetCurrent().SetString(key, value);
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return GetCurrent().GetString(key, defaultValue);
}

bool Prefs::HasKey(const std::string& key) {
    return GetCurrent().HasKey(key);
}

void Prefs::DeleteKey(const std::string& key) {
    GetCurrent().DeleteKey(key);
}

void Prefs::DeleteAll() {
    GetCurrent().DeleteAll();
}

}  // namespace nw
