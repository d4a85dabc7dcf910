#pragma once
// The access point to the outside SDKs. By default each is a local stand-in, created on first
// use; Start recreates them so that their initialisation delays run from that moment. Tests and
// other builds may install their own implementations. Main thread only.

#include <memory>

namespace nw {

class IAdMediationSdk;
class IAnalyticsSdk;
class IPublisherSdk;
class IReviewManager;

class Sdks {
public:
    // The SDKs in use; references stay valid until the next Start, Set call or reset.
    static IPublisherSdk& GetPublisher();
    static IAnalyticsSdk& GetAnalytics();
    static IAdMediationSdk& GetAdMediation();
    // A new review manager (the caller owns it).
    static std::unique_ptr<IReviewManager> CreateReviewManager();

    // Replaces the local stand-ins by fresh ones, starting their initialisation now.
    static void Start();
    // Replace one SDK (nullptr goes back to a fresh stand-in).
    static void SetPublisher(std::unique_ptr<IPublisherSdk> sdk);
    static void SetAnalytics(std::unique_ptr<IAnalyticsSdk> sdk);
    static void SetAdMediation(std::unique_ptr<IAdMediationSdk> sdk);

    // Delivers call-backs that have come due (the ad-mediation SDK's initialised call-back).
    // The SDK subsystem calls it at the start of every frame.
    static void Tick();

    // Drops every SDK; the next use creates fresh stand-ins (tests).
    static void ResetForTesting();
};

}  // namespace nw
