/*
 * Chooses once, when the component starts, between showing and hiding the debug overlay, according
 * to the build kind.
 */
#include "game/services/PublisherSdkStarter.h"

#include "platform/sdk/IPublisherSdk.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/Sdks.h"

namespace nw {

void PublisherSdkStarter::Start() {
    if (SdkSettings::IsDevelopmentBuild()) {
        Sdks::GetPublisher().ShowDebugOverlay(false);
    } else {
        Sdks::GetPublisher().HideDebugOverlay();
    }
}

}  // namespace nw
