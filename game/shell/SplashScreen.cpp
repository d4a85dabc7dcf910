/*
 * Moves a loading bar toward the share of initialised SDKs by a limited step each frame.
 */
#include "game/shell/SplashScreen.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/sdk/IPublisherSdk.h"
#include "platform/sdk/ISdkHandle.h"
#include "platform/sdk/SdkId.h"
#include "platform/sdk/Sdks.h"
#include "platform/ui/Image.h"

namespace nw {

float SplashScreen::GetStartupProgress() {
    IPublisherSdk& publisher = Sdks::GetPublisher();
    int ready = 0;
    for (int i = 0; i < kSdkIdCount; ++i) {
        if (publisher.GetSdk(static_cast<SdkId>(i)).IsInitialized()) ++ready;
    }
    // The cast comes before the division so that a partial share is not truncated to 0.
    return static_cast<float>(ready) / kSdkIdCount;
}

void SplashScreen::Start() {
    if (bar) bar->SetFillAmount(0);
}

void SplashScreen::Update() {
    if (!bar) return;
    // A small head start shows that loading has begun before the first SDK answers.
    const float target = std::max(0.1f, GetStartupProgress());
    // At the default speed of 4, a frame of 0.02 s adds up to 0.08; the min below stops the bar at
    // the target.
    const float step = fillSpeed * Time::GetUnscaledDeltaTime();
    bar->SetFillAmount(std::min(target, bar->GetFillAmount() + step));
}

}  // namespace nw
