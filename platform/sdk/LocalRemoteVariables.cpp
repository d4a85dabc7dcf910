/*
 * Answers look-ups from a map that is filled from a JSON file on the first query. Load rebuilds
 * the map from scratch, so a Reload followed by a query picks up an edited file.
 */
#include "platform/sdk/LocalRemoteVariables.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/sdk/SdkSettings.h"

namespace nw {

std::string LocalRemoteVariables::GetString(const std::string& name,
                                            const std::string& defaultValue) {
    if (!loaded_) Load();
    auto it = values_.find(name);
    return it == values_.end() ? defaultValue : it->second;
}

void LocalRemoteVariables::Load() {
    // Set before reading, so a missing or malformed file is tried once, not on every query.
    loaded_ = true;
    // After a Reload, values from the earlier read must not survive if this one fails.
    values_.clear();
    const std::string path = SdkSettings::GetRemoteVariablesFile();
    std::error_code ec;
    // With the error_code overload, a failed check counts as a missing file instead of throwing.
    if (path.empty() || !std::filesystem::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Remote variables \"" + path + "\": cannot be read.");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    try {
        // The last two arguments turn exceptions on and let the file contain comments.
        root = nlohmann::json::parse(text.str(), nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors and numbers out of range (1e400) alike.
        Log::Error("Remote variables \"" + path + "\": " + e.what());
        return;
    }
    if (!root.is_object()) {
        Log::Error("Remote variables \"" + path + "\": expected an object of names to values.");
        return;
    }
    for (const auto& [key, value] : root.items()) {
        // Leaving the name out of the map makes GetString return the caller's default.
        if (value.is_null()) continue;
        if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            values_[key] = value.dump();
        } else {
            // An array or object loses only its own entry; the others still load.
            Log::Error("Remote variables \"" + path + "\": variable \"" + key +
                       "\": expected a string, number or boolean.");
        }
    }
}

}  // namespace nw
