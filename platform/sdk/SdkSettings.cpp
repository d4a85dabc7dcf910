#include "platform/sdk/SdkSettings.h"

#include <array>
#include <filesystem>

namespace nw {

namespace {

struct State {
    std::string dataFolder;
    std::array<float, kSdkIdCount> delays;
    std::string remoteVariablesFile;
    bool development = false;
    float reviewDelay = SdkSettings::kDefaultReviewDelay;
    ReviewErrorCode reviewRequestError = ReviewErrorCode::NoError;
    ReviewErrorCode reviewLaunchError = ReviewErrorCode::NoError;

    State() { delays.fill(SdkSettings::kDefaultInitializationDelay); }
};

State& Get() {
    static State s;
    return s;
}

float NonNegative(float v) {
    return v > 0 ? v : 0;  // also maps NaN to 0
}

}  // namespace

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
    if (Get().dataFolder.empty()) return {};
    return (std::filesystem::path(Get().dataFolder) / "analytics.jsonl").string();
}

void SdkSettings::SetInitializationDelay(float seconds) {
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

void SdkSettings::ResetForTesting() {
    Get() = State();
}

}  // namespace nw
