#pragma once
// The static preference facade used by the kits and the game. It forwards to the current
// store, which the application sets at start-up; tests may swap it freely.

#include <cstdint>
#include <string>

#include "platform/prefs/PrefsStore.h"

namespace nw {

class Prefs {
public:
    // Makes store the one every call below uses; not owned, must outlive its use as current.
    // nullptr returns to the process-wide in-memory store.
    static void SetCurrent(PrefsStore* store);
    // Returns the current store, or the process-wide in-memory store when none is set.
    static PrefsStore& GetCurrent();

    // Same contracts as the PrefsStore functions of the same names, on the current store.
    static void SetInt(const std::string& key, std::int32_t value);
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

}  // namespace nw
