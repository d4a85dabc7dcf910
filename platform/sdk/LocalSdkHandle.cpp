#include "platform/sdk/LocalSdkHandle.h"

#include "platform/core/Time.h"
#include "platform/sdk/SdkSettings.h"

namespace nw {

namespace {
// Frame times are sums of float steps; a delay counts as elapsed a hair early rather than a
// frame late.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

LocalSdkHandle::LocalSdkHandle(SdkId id)
    : id_(id), readyAt_(Time::GetUnscaledTimeExact() + SdkSettings::GetInitializationDelay(id)) {}

const char* LocalSdkHandle::GetName() const {
    return ToString(id_);
}

bool LocalSdkHandle::IsInitialized() const {
    return Time::GetUnscaledTimeExact() + kTimeTolerance >= readyAt_;
}

}  // namespace nw
