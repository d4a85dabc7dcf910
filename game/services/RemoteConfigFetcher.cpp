/*
 * A single pass turns the server's text into a strategy number and hands it on. Awake claims
 * Instance, then either runs Fetch at once or leaves it to the ad SDK's initialised listener;
 * Fetch stores the number, sets the analytics dimension, writes the label and raises
 * OnConfigFetched. The stored number stays zero-based, while the dimension and the label show it
 * one higher.
 */
#include "game/services/RemoteConfigFetcher.h"

#include "game/services/AnalyticsReporter.h"
#include "game/services/RemoteConfig.h"
#include "platform/base/Log.h"
#include "platform/sdk/IAdMediationSdk.h"
#include "platform/sdk/IAnalyticsSdk.h"
#include "platform/sdk/Sdks.h"
#include "platform/ui/Text.h"

namespace nw {

namespace {
constexpr const char* kStrategyVariable = "monetization_strategy";
}  // namespace

void RemoteConfigFetcher::Awake() {
    // A second fetcher stops here: it neither fetches nor listens, so its own fetched flag stays
    // false.
    if (Instance) return;
    Instance = this;
    IAdMediationSdk& ads = Sdks::GetAdMediation();
    if (ads.IsInitialized()) {
        Fetch();
    } else {
        ads.AddInitializedListener(this, [this](const AdSdkConfiguration&) { Fetch(); });
    }
}

int RemoteConfigFetcher::GetDefaultStrategy() const {
    if (std::optional<int> value = RemoteConfig::ReadInt32(defaultMonetizationStrategy)) {
        return *value;
    }
    Log::Error("RemoteConfigFetcher: defaultMonetizationStrategy \"" + defaultMonetizationStrategy +
                   "\" is not a decimal integer; using 0.",
               this);
    return 0;
}

int RemoteConfigFetcher::GetMonetizationStrategy() const {
    return fetched ? monetizationStrategy : GetDefaultStrategy();
}

std::string RemoteConfigFetcher::GetDimension(int strategy) {
    // Widened first, so the largest strategy still gets its next number.
    return "monetizationStrategy" + AnalyticsReporter::Pad(std::int64_t{strategy} + 1, 2);
}

void RemoteConfigFetcher::Fetch() {
    if (fetched) return;
    Log::Info("Ad SDK initialized: fetching the remote config.", this);
    const std::string answer = Sdks::GetAdMediation().GetRemoteVariables().GetString(
        kStrategyVariable, defaultMonetizationStrategy);
    // The default goes in first, so an empty or non-integer answer leaves it standing: with the
    // default "3", an answer of "7" gives 7 and "abc" gives 3.
    monetizationStrategy = GetDefaultStrategy();
    if (!answer.empty()) {
        if (std::optional<int> value = RemoteConfig::ReadInt32(answer))
            monetizationStrategy = *value;
    }
    Log::Info("Monetization Strategy is: " + std::to_string(monetizationStrategy), this);
    const std::string dimension = GetDimension(monetizationStrategy);
    Sdks::GetAnalytics().SetCustomDimension01(dimension);
    Log::Info("Dimension: " + dimension, this);
    // Set before the event is raised, so a listener that calls GetMonetizationStrategy gets the
    // fetched number and not the default.
    fetched = true;
    if (Text* label = strategyTXT.Get()) {
        label->SetText("Strategy #" + std::to_string(std::int64_t{monetizationStrategy} + 1));
    }
    OnConfigFetched.Invoke();
}

}  // namespace nw
