#pragma once
// The ad-mediation SDK: its initialisation (query and call-back) and its remote variables.

#include <functional>

#include "platform/core/GameEvent.h"
#include "platform/sdk/AdSdkConfiguration.h"
#include "platform/sdk/IRemoteVariableService.h"
#include "platform/sdk/ISdkHandle.h"

namespace nw {

class IAdMediationSdk : public ISdkHandle {
public:
    using InitializedCallback = std::function<void(const AdSdkConfiguration&)>;

    // Calls fn once, when the SDK finishes initialising (never when it already has). A
    // listener whose owner is destroyed before then is dropped.
    virtual ListenerToken AddInitializedListener(const Object* owner, InitializedCallback fn) = 0;
    virtual void RemoveInitializedListener(ListenerToken token) = 0;
    // The remote-variable service; valid while the SDK lives.
    virtual IRemoteVariableService& GetRemoteVariables() = 0;
};

}  // namespace nw
