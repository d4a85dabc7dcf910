#include "game/services/GameServicesTypes.h"

#include <string>

#include "game/services/AnalyticsCheckPoint.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/PublisherSdkStarter.h"
#include "kit/core/KitCoreTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/TypeBuilder.h"

namespace nw {

void RegisterGameServicesTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterCoreTypes();
    RegisterKitCoreTypes();

    using Reporter = AnalyticsReporter;
    using StringOp = void (Reporter::*)(const std::string&);
    // Operations of one argument are offered to level data and UI events; the others are
    // called from code.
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
        .Op("OnAdWatched", static_cast<StringOp>(&Reporter::OnAdWatched))
        .Op("OnAdWatchedTotalLvl", &Reporter::OnAdWatchedTotalLvl)
        .Op("OnAdSkipped", &Reporter::OnAdSkipped);
    RegisterType<AnalyticsCheckPoint, Component>("AnalyticsCheckPoint")
        .Field("cpNumber", &AnalyticsCheckPoint::cpNumber);
    RegisterType<PublisherSdkStarter, Component>("PublisherSdkStarter");
}

}  // namespace nw
