#pragma once
// The ad-mediation SDK's stand-in, named "mediation": initialised after its configured delay,
// with remote variables from a local JSON file. Its initialised call-back is delivered by
// Tick, which the SDK subsystem runs each frame.

#include "platform/sdk/IAdMediationSdk.h"
#include "platform/sdk/LocalRemoteVariables.h"
#include "platform/sdk/LocalSdkHandle.h"

namespace nw {

class LocalAdMediationSdk : public IAdMediationSdk {
public:
    // Starts initialising now.
    LocalAdMediationSdk() : clock_(SdkId::AdMediation) {}

    const char* GetName() const override { return clock_.GetName(); }
    bool IsInitialized() const override { return clock_.IsInitialized(); }
    ListenerToken AddInitializedListener(const Object* owner, InitializedCallback fn) override;
    void RemoveInitializedListener(ListenerToken token) override;
    IRemoteVariableService& GetRemoteVariables() override { return variables_; }

    // Delivers the initialised call-back once the delay has passed (once per SDK).
    void Tick();

private:
    LocalSdkHandle clock_;
    LocalRemoteVariables variables_;
    GameEventT<AdSdkConfiguration> onInitialized_;
    bool announced_ = false;
};

}  // namespace nw
