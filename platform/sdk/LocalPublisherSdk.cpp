/*
 * Turns progress and overlay calls into event records, while debug messages go to the engine log
 * instead. Two of the four SDK handles are members of this class; the other two are fetched from
 * Sdks on each request.
 */
#include "platform/sdk/LocalPublisherSdk.h"

#include <vector>

#include "platform/base/Log.h"
#include "platform/sdk/IAdMediationSdk.h"
#include "platform/sdk/IAnalyticsSdk.h"
#include "platform/sdk/SdkEventLog.h"
#include "platform/sdk/Sdks.h"

namespace nw {

// Each handle reads its delay from SdkSettings here, so a delay set later does not affect it.
LocalPublisherSdk::LocalPublisherSdk() : social_(SdkId::Social), attribution_(SdkId::Attribution) {}

void LocalPublisherSdk::GameStarted() {
    SdkEventLog::Write("publisher", "GameStarted");
}

void LocalPublisherSdk::LevelStarted(int level, int attempt, std::optional<int> score) {
    std::vector<TraceField> fields{{"level", level}, {"attempt", attempt}};
    // Tests for presence, not value: a score of 0 is written, while a missing score leaves the
    // field out.
    if (score) fields.emplace_back("score", *score);
    SdkEventLog::Write("publisher", "LevelStarted", fields);
}

void LocalPublisherSdk::LevelCompleted(int level, int attempt, std::optional<int> score,
                                       std::optional<int> reward) {
    std::vector<TraceField> fields{{"level", level}, {"attempt", attempt}};
    if (score) fields.emplace_back("score", *score);
    if (reward) fields.emplace_back("reward", *reward);
    SdkEventLog::Write("publisher", "LevelCompleted", fields);
}

void LocalPublisherSdk::ShowDebugOverlay(bool installModeOverride) {
    // The flag is the overlay's whole state here; IsDebugOverlayShown reads it back.
    overlayShown_ = true;
    SdkEventLog::Write("publisher", "ShowDebugOverlay",
                       {{"installModeOverride", installModeOverride}});
}

void LocalPublisherSdk::HideDebugOverlay() {
    overlayShown_ = false;
    SdkEventLog::Write("publisher", "HideDebugOverlay");
}

void LocalPublisherSdk::DebugLog(const std::string& message) {
    Log::Info(message);
}

ISdkHandle& LocalPublisherSdk::GetSdk(SdkId id) {
    switch (id) {
        case SdkId::AdMediation:
            return Sdks::GetAdMediation();
        case SdkId::Analytics:
            return Sdks::GetAnalytics();
        case SdkId::Social:
            return social_;
        case SdkId::Attribution:
            return attribution_;
    }
    // Only a value outside SdkId gets here; a reference must be returned, so it is the social
    // handle.
    return social_;
}

}  // namespace nw
