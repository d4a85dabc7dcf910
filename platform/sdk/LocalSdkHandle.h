#pragma once
// A stand-in SDK handle that reports itself initialised a fixed delay of unscaled time after
// it was created, so code that waits for an SDK really waits.

#include "platform/sdk/ISdkHandle.h"
#include "platform/sdk/SdkId.h"

namespace nw {

class LocalSdkHandle : public ISdkHandle {
public:
    // Starts initialising now; done after SdkSettings::GetInitializationDelay(id) seconds.
    explicit LocalSdkHandle(SdkId id);

    const char* GetName() const override;
    bool IsInitialized() const override;
    // Unscaled time at which the SDK counts as initialised.
    double GetReadyTime() const { return readyAt_; }

private:
    SdkId id_;
    double readyAt_;
};

}  // namespace nw
