#include "platform/sdk/Sdks.h"

#include "platform/sdk/LocalAdMediationSdk.h"
#include "platform/sdk/LocalAnalyticsSdk.h"
#include "platform/sdk/LocalPublisherSdk.h"
#include "platform/sdk/LocalReviewManager.h"

namespace nw {

namespace {

struct State {
    std::unique_ptr<IPublisherSdk> publisher;
    std::unique_ptr<IAnalyticsSdk> analytics;
    std::unique_ptr<IAdMediationSdk> adMediation;
};

State& Get() {
    static State s;
    return s;
}

}  // namespace

IPublisherSdk& Sdks::GetPublisher() {
    State& s = Get();
    if (!s.publisher) s.publisher = std::make_unique<LocalPublisherSdk>();
    return *s.publisher;
}

IAnalyticsSdk& Sdks::GetAnalytics() {
    State& s = Get();
    if (!s.analytics) s.analytics = std::make_unique<LocalAnalyticsSdk>();
    return *s.analytics;
}

IAdMediationSdk& Sdks::GetAdMediation() {
    State& s = Get();
    if (!s.adMediation) s.adMediation = std::make_unique<LocalAdMediationSdk>();
    return *s.adMediation;
}

std::unique_ptr<IReviewManager> Sdks::CreateReviewManager() {
    return std::make_unique<LocalReviewManager>();
}

// Overwrites all three slots, including implementations installed through the setters, so a custom
// SDK has to be set after Start (and after InstallSdks, which calls it).
void Sdks::Start() {
    State& s = Get();
    s.adMediation = std::make_unique<LocalAdMediationSdk>();
    s.analytics = std::make_unique<LocalAnalyticsSdk>();
    s.publisher = std::make_unique<LocalPublisherSdk>();
}

void Sdks::SetPublisher(std::unique_ptr<IPublisherSdk> sdk) {
    Get().publisher = std::move(sdk);
}

void Sdks::SetAnalytics(std::unique_ptr<IAnalyticsSdk> sdk) {
    Get().analytics = std::move(sdk);
}

void Sdks::SetAdMediation(std::unique_ptr<IAdMediationSdk> sdk) {
    Get().adMediation = std::move(sdk);
}

void Sdks::Tick() {
    // Reads the slot directly, so ticking never creates an SDK. The cast gives null for an empty
    // slot or another implementation, which then gets no tick from here.
    if (auto* local = dynamic_cast<LocalAdMediationSdk*>(Get().adMediation.get())) local->Tick();
}

void Sdks::ResetForTesting() {
    Get() = State();
}

}  // namespace nw
