#pragma once
// The SDKs of the publisher's suite that answer whether they are initialised.

namespace nw {

enum class SdkId { AdMediation = 0, Social = 1, Analytics = 2, Attribution = 3 };

// Number of SdkId values.
inline constexpr int kSdkIdCount = 4;

// The stand-in's name of an SDK ("mediation", "social", "analytics", "attribution").
const char* ToString(SdkId id);

}  // namespace nw
