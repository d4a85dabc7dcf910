/*
 * Holds the process-wide settings of the local SDKs in one State that the static setters and
 * getters share. File paths are derived from the data folder on each call, so a changed folder
 * shows in the next path. LoadStandInFile overlays a JSON file on the current state. SDK handles
 * and review operations take their delay when created, so a new delay affects only later ones.
 */
#include "platform/sdk/SdkSettings.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

namespace nw {

namespace {

struct State {
    std::string dataFolder;
    // Indexed by the SdkId value, so the enumerators must stay within 0 to kSdkIdCount - 1.
    std::array<float, kSdkIdCount> delays;
    std::string remoteVariablesFile;
    bool development = false;
    float reviewDelay = SdkSettings::kDefaultReviewDelay;
    ReviewErrorCode reviewRequestError = ReviewErrorCode::NoError;
    ReviewErrorCode reviewLaunchError = ReviewErrorCode::NoError;

    // The array has no initialiser of its own, so without this its floats would be indeterminate.
    State() { delays.fill(SdkSettings::kDefaultInitializationDelay); }
};

// A function-local static is built on first use, so the settings also work when called during
// static initialisation.
State& Get() {
    static State s;
    return s;
}

float NonNegative(float v) {
    return v > 0 ? v : 0;  // also maps NaN to 0
}

}  // namespace

// These strings are the handles' names and also the keys that SdkNamed accepts under
// initializationDelay.
const char* ToString(SdkId id) {
    switch (id) {
        case SdkId::AdMediation:
            return "mediation";
        case SdkId::Social:
            return "social";
        case SdkId::Analytics:
            return "analytics";
        case SdkId::Attribution:
            return "attribution";
    }
    return "unknown";
}

void SdkSettings::SetDataFolder(const std::string& path) {
    Get().dataFolder = path;
}
const std::string& SdkSettings::GetDataFolder() {
    return Get().dataFolder;
}
std::string SdkSettings::GetAnalyticsFilePath() {
    // SdkEventLog takes the empty path to mean that no file is written.
    if (Get().dataFolder.empty()) return {};
    return (std::filesystem::path(Get().dataFolder) / "analytics.jsonl").string();
}

void SdkSettings::SetInitializationDelay(float seconds) {
    // Overwrites every per-SDK delay, so individual delays must be set after this call.
    Get().delays.fill(NonNegative(seconds));
}
void SdkSettings::SetInitializationDelay(SdkId id, float seconds) {
    Get().delays[static_cast<int>(id)] = NonNegative(seconds);
}
float SdkSettings::GetInitializationDelay(SdkId id) {
    return Get().delays[static_cast<int>(id)];
}

void SdkSettings::SetRemoteVariablesFile(const std::string& path) {
    Get().remoteVariablesFile = path;
}
std::string SdkSettings::GetRemoteVariablesFile() {
    // An explicitly set file wins over the data folder; with neither, the empty path makes
    // LocalRemoteVariables supply nothing.
    if (!Get().remoteVariablesFile.empty()) return Get().remoteVariablesFile;
    if (Get().dataFolder.empty()) return {};
    return (std::filesystem::path(Get().dataFolder) / "remote_variables.json").string();
}

void SdkSettings::SetDevelopmentBuild(bool development) {
    Get().development = development;
}
bool SdkSettings::IsDevelopmentBuild() {
    return Get().development;
}

void SdkSettings::SetReviewDelay(float seconds) {
    Get().reviewDelay = NonNegative(seconds);
}
float SdkSettings::GetReviewDelay() {
    return Get().reviewDelay;
}
void SdkSettings::SetReviewRequestError(ReviewErrorCode error) {
    Get().reviewRequestError = error;
}
ReviewErrorCode SdkSettings::GetReviewRequestError() {
    return Get().reviewRequestError;
}
void SdkSettings::SetReviewLaunchError(ReviewErrorCode error) {
    Get().reviewLaunchError = error;
}
ReviewErrorCode SdkSettings::GetReviewLaunchError() {
    return Get().reviewLaunchError;
}

std::string SdkSettings::GetStandInFile() {
    if (Get().dataFolder.empty()) return {};
    return (std::filesystem::path(Get().dataFolder) / "sdk_stand_ins.json").string();
}

namespace {

std::optional<ReviewErrorCode> ReviewErrorNamed(const std::string& name) {
    // Tries codes 0 to 4 in turn, so "ErrorLaunchingFlow" is found at i = 3. The codes must stay
    // contiguous, with InvalidRequest last.
    for (int i = 0; i <= static_cast<int>(ReviewErrorCode::InvalidRequest); ++i) {
        const auto code = static_cast<ReviewErrorCode>(i);
        if (name == ToString(code)) return code;
    }
    return std::nullopt;
}

// The match is exact, including case: "analytics" gives SdkId::Analytics at i = 2, while
// "Analytics" gives nothing.
std::optional<SdkId> SdkNamed(const std::string& name) {
    for (int i = 0; i < kSdkIdCount; ++i) {
        if (name == ToString(static_cast<SdkId>(i))) return static_cast<SdkId>(i);
    }
    return std::nullopt;
}

// A delay in seconds: a finite number, not negative.
bool ReadSeconds(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    const double seconds = value.get<double>();
    // Negating the range test also rejects NaN, for which both comparisons are false; 1e6 itself
    // is accepted.
    if (!(seconds >= 0 && seconds <= 1e6)) return false;
    out = static_cast<float>(seconds);
    return true;
}

}  // namespace

// Settings that the file leaves out keep their present values. On failure, error holds the path
// and the reason.
bool SdkSettings::LoadStandInFile(const std::string& path, std::string& error) {
    std::error_code ec;
    // A missing file counts as success and changes nothing.
    if (path.empty() || !std::filesystem::exists(path, ec)) return true;
    const std::string where = "SDK stand-in settings \"" + path + "\": ";
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that did not open. An empty file passes, since only text's state is affected,
    // and then fails to parse.
    if (!in) {
        error = where + "cannot be read";
        return false;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        error = where + e.what();
        return false;
    }
    if (!root.is_object()) {
        error = where + "expected an object";
        return false;
    }
    // Read into a copy, so that a mistake anywhere applies nothing.
    State next = Get();
    const std::string seconds = "expected a number of seconds (0 or more)";
    for (const auto& [key, value] : root.items()) {
        if (key == "initializationDelay") {
            // The object form changes only the SDKs it names: {"social": 2} sets index 1 to 2 and
            // leaves the other three.
            if (value.is_object()) {
                for (const auto& [name, delay] : value.items()) {
                    std::optional<SdkId> id = SdkNamed(name);
                    if (!id) {
                        error = where + "initializationDelay: unknown SDK \"" + name +
                                "\" (mediation, social, analytics or attribution)";
                        return false;
                    }
                    if (!ReadSeconds(delay, next.delays[static_cast<int>(*id)])) {
                        error = where + "initializationDelay." + name + ": " + seconds;
                        return false;
                    }
                }
                continue;
            }
            float delay = 0;
            if (!ReadSeconds(value, delay)) {
                error = where + key + ": " + seconds + ", or an object of SDK names to seconds";
                return false;
            }
            // A single number replaces the delays of all SDKs.
            next.delays.fill(delay);
        } else if (key == "reviewDelay") {
            if (!ReadSeconds(value, next.reviewDelay)) {
                error = where + key + ": " + seconds;
                return false;
            }
        } else if (key == "reviewRequestError" || key == "reviewLaunchError") {
            std::optional<ReviewErrorCode> code;
            // Anything but a string leaves code empty and ends in the same error as an unknown
            // name.
            if (value.is_string()) code = ReviewErrorNamed(value.get<std::string>());
            if (!code) {
                error = where + key +
                        ": expected one of NoError, StoreNotFound, ErrorRequestingFlow, "
                        "ErrorLaunchingFlow, InvalidRequest";
                return false;
            }
            (key == "reviewRequestError" ? next.reviewRequestError : next.reviewLaunchError) =
                *code;
        } else {
            // A misspelt key fails the whole load rather than being skipped.
            error = where + "unknown setting \"" + key +
                    "\" (initializationDelay, reviewDelay, reviewRequestError, "
                    "reviewLaunchError)";
            return false;
        }
    }
    // Reached only when every entry was valid; error is then left as the caller passed it.
    Get() = next;
    return true;
}

void SdkSettings::ResetForTesting() {
    // Also clears the data folder, the remote variables file and the development flag.
    Get() = State();
}

}  // namespace nw
