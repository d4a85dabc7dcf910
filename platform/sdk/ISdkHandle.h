#pragma once
// A handle on one SDK of the publisher's suite.

namespace nw {

class ISdkHandle {
public:
    virtual ~ISdkHandle() = default;
    // The SDK's lower-case name.
    virtual const char* GetName() const = 0;
    // True once the SDK has finished initialising; stays true afterwards.
    virtual bool IsInitialized() const = 0;
};

}  // namespace nw
