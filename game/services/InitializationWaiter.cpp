/*
 * Start collects the SDK handles and Update polls them each frame, stopping at the first that
 * isn't ready.
 */
#include "game/services/InitializationWaiter.h"

#include "kit/core/ProgressManager.h"
#include "platform/base/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/sdk/IPublisherSdk.h"
#include "platform/sdk/Sdks.h"

namespace nw {

void InitializationWaiter::Start() {
    IPublisherSdk& suite = Sdks::GetPublisher();
    adSdk = &suite.GetSdk(SdkId::AdMediation);
    socialSdk = &suite.GetSdk(SdkId::Social);
    analyticsSdk = &suite.GetSdk(SdkId::Analytics);
    attributionSdk = &suite.GetSdk(SdkId::Attribution);
}

void InitializationWaiter::Update() {
    // Start sets the four handles together, so testing one tells whether all are set.
    if (allInitialized || !adSdk) return;
    for (const ISdkHandle* sdk : {adSdk, socialSdk, analyticsSdk, attributionSdk}) {
        if (!sdk->IsInitialized()) return;
    }
    // Set before the scene load, so later frames can't trigger a second one.
    allInitialized = true;
    Log::Info("All initialized", this);
    if (SceneManager::GetActiveSceneName() == "Splash") ProgressManager::LoadCurrentLevel();
}

}  // namespace nw
