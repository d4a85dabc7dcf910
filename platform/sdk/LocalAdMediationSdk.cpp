/*
 * Queues listeners until the first Tick after the delay, then calls and drops them.
 */
#include "platform/sdk/LocalAdMediationSdk.h"

namespace nw {

ListenerToken LocalAdMediationSdk::AddInitializedListener(const Object* owner,
                                                          InitializedCallback fn) {
    // Tests announced_, not IsInitialized(): a listener added between the delay's end and the next
    // Tick is still called.
    if (announced_) return {};
    return owner ? onInitialized_.AddListener(owner, std::move(fn))
                 : onInitialized_.AddListener(std::move(fn));
}

void LocalAdMediationSdk::RemoveInitializedListener(ListenerToken token) {
    onInitialized_.RemoveListener(token);
}

void LocalAdMediationSdk::Tick() {
    if (announced_ || !IsInitialized()) return;
    // Set first, so a listener that calls Tick cannot announce twice.
    announced_ = true;
    onInitialized_.Invoke(AdSdkConfiguration{GetName()});
    onInitialized_.RemoveAllListeners();
}

}  // namespace nw
