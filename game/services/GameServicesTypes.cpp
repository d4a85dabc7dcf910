/*
 * Describes the publisher-service components, the remote settings asset and their enums to the
 * type registry, so that level data can name their fields and operations. A single function does
 * it all, once, after the core, kit and UI registrations that it builds on. The strings are the
 * names by which data refers to the members, so renaming a C++ member leaves existing data valid
 * only while its string here stays the same.
 */
#include "game/services/GameServicesTypes.h"

#include <string>

#include "game/services/AnalyticsCheckPoint.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/GameReviewPrompt.h"
#include "game/services/InitializationWaiter.h"
#include "game/services/PublisherSdkStarter.h"
#include "game/services/RemoteConfig.h"
#include "game/services/RemoteConfigFetcher.h"
#include "game/services/RemoteConfigSettingsAsset.h"
#include "kit/core/KitCoreTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/TypeBuilder.h"
#include "platform/sdk/AdAction.h"
#include "platform/sdk/AdType.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

namespace nw {

void RegisterGameServicesTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a nested call made during registration would return at once
    // instead of starting over.
    done = true;
    // Component and Asset serve as base types below, so the shared registrations run ahead of this
    // module's own.
    RegisterCoreTypes();
    RegisterKitCoreTypes();
    RegisterUiTypes();

    // The ad operations take these by name in level data.
    RegisterEnum<AdAction>("AdAction", {{"Undefined", 0},
                                        {"Clicked", 1},
                                        {"Show", 2},
                                        {"FailedShow", 3},
                                        {"RewardReceived", 4},
                                        {"Request", 5},
                                        {"Loaded", 6}});
    // The pairs are literals, separate from the C++ enum: a value added there can't be named in
    // data until it is added here too, with the same number.
    RegisterEnum<AdType>("AdType", {{"Undefined", 0},
                                    {"Video", 1},
                                    {"RewardedVideo", 2},
                                    {"Playable", 3},
                                    {"Interstitial", 4},
                                    {"OfferWall", 5},
                                    {"Banner", 6}});

    using Reporter = AnalyticsReporter;
    using StringOp = void (Reporter::*)(const std::string&);
    using StringStringOp = void (Reporter::*)(const std::string&, const std::string&);
    using StringIntOp = void (Reporter::*)(const std::string&, int);
    using StringStringIntOp = void (Reporter::*)(const std::string&, const std::string&, int);
    // Every operation is offered to level data and UI events; the overloads of OnAdWatched
    // are told apart by their number and kinds of arguments.
    RegisterType<Reporter, Component>("AnalyticsReporter")
        .Op("OnLevelStarted", &Reporter::OnLevelStarted)
        .Op("OnLevelCompleted", &Reporter::OnLevelCompleted)
        .Op("Fire", &Reporter::Fire)
        .Op("CheckPointReached", &Reporter::CheckPointReached)
        .Op("ItemHacked", &Reporter::ItemHacked)
        .Op("OnNotificationOpenedTotal", &Reporter::OnNotificationOpenedTotal)
        .Op("OnMenuOpened", &Reporter::OnMenuOpened)
        .Op("OnMenuClosed", &Reporter::OnMenuClosed)
        .Op("OnSettingMuted", &Reporter::OnSettingMuted)
        .Op("OnSettingUnMuted", &Reporter::OnSettingUnMuted)
        .Op("OnSettingOn", &Reporter::OnSettingOn)
        .Op("OnSettingOff", &Reporter::OnSettingOff)
        .Op("OnInventoryTabSelected", &Reporter::OnInventoryTabSelected)
        .Op("OnInventorySlotSelected", &Reporter::OnInventorySlotSelected)
        .Op("TutorialStepStarted", &Reporter::TutorialStepStarted)
        .Op("TutorialStepCompleted", &Reporter::TutorialStepCompleted)
        .Op("OnAdAction", &Reporter::OnAdAction)
        .Op("OnAdWatched", static_cast<StringOp>(&Reporter::OnAdWatched))
        .Op("OnAdWatched", static_cast<StringStringOp>(&Reporter::OnAdWatched))
        .Op("OnAdWatched", static_cast<StringIntOp>(&Reporter::OnAdWatched))
        .Op("OnAdWatched", static_cast<StringStringIntOp>(&Reporter::OnAdWatched))
        .Op("OnAdWatchedTotalLvl", &Reporter::OnAdWatchedTotalLvl)
        .Op("OnAdWatchedTotal", &Reporter::OnAdWatchedTotal)
        .Op("OnAdSkipped", &Reporter::OnAdSkipped);
    // Only cpNumber is offered to data; the component has no operations registered.
    RegisterType<AnalyticsCheckPoint, Component>("AnalyticsCheckPoint")
        .Field("cpNumber", &AnalyticsCheckPoint::cpNumber);
    // Registered without fields or operations, since its work is done in Start and needs no
    // settings from data.
    RegisterType<PublisherSdkStarter, Component>("PublisherSdkStarter");

    using Declared = RemoteConfig::RemoteConfigValuesClass;
    // These names state the type of a declared default. LoadremoteData compares the value with the
    // type its caller asks for, so an entry marked Int_ serves int32 reads and is passed over by a
    // float read.
    RegisterEnum<Declared::myEnum>(
        "RemoteConfigValuesClass.myEnum",
        {{"Int_", 0}, {"Float_", 1}, {"Bool_", 2}, {"Long_", 3}, {"Double_", 4}, {"String_", 5}});
    // The element type of the settings asset's array, registered ahead of the asset that holds it.
    // The default is kept as text and parsed only when it is read.
    RegisterType<Declared>("RemoteConfigValuesClass")
        .Field("MaxExperimentVal", &Declared::MaxExperimentVal)
        .Field("AppVariableName", &Declared::AppVariableName)
        .Field("varType", &Declared::varType)
        .Field("defaultValue", &Declared::defaultValue);
    // An Asset rather than a Component: LoadSettingsAsset finds it among the loaded resources by
    // its C++ type, not by this registered name.
    RegisterType<RemoteConfigSettingsAsset, Asset>("RemoteConfigSettings")
        .Field("remoteValArray", &RemoteConfigSettingsAsset::remoteValArray);
    // OnConfigFetched is registered as a field like the two before it, so data can set it along
    // with them.
    RegisterType<RemoteConfigFetcher, Component>("RemoteConfigFetcher")
        .Field("defaultMonetizationStrategy", &RemoteConfigFetcher::defaultMonetizationStrategy)
        .Field("strategyTXT", &RemoteConfigFetcher::strategyTXT)
        .Field("OnConfigFetched", &RemoteConfigFetcher::OnConfigFetched);
    RegisterType<InitializationWaiter, Component>("InitializationWaiter");
    // The field is private; this function can take its address because GameReviewPrompt declares
    // it a friend.
    RegisterType<GameReviewPrompt, Component>("GameReviewPrompt")
        .Field("displayPromptOnLevel", &GameReviewPrompt::displayPromptOnLevel);
}

}  // namespace nw
