#pragma once
// What the ad-mediation SDK hands its initialised call-back.

#include <string>

namespace nw {

struct AdSdkConfiguration {
    // The mediation SDK's lower-case name.
    std::string sdkName;
};

}  // namespace nw
