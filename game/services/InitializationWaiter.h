#pragma once
// Holds the splash scene until every SDK of the publisher's suite (ad mediation, social,
// analytics, attribution) reports that it is initialised, then loads the player's current
// level. It fires once; in a scene other than "Splash" firing only logs.

#include "platform/core/Component.h"

namespace nw {

class ISdkHandle;

class InitializationWaiter : public Component {
public:
    // Every SDK reported initialised (and the waiter fired).
    bool IsAllInitialized() const { return allInitialized; }

    // Obtains the four SDK handles from the publisher suite.
    void Start() override;
    // Until it has fired: when all four are initialised, logs "All initialized" and, in the
    // scene "Splash", loads the current level.
    void Update() override;

private:
    // Handles owned by the SDK access point, valid for the run.
    ISdkHandle* adSdk = nullptr;
    ISdkHandle* socialSdk = nullptr;
    ISdkHandle* analyticsSdk = nullptr;
    ISdkHandle* attributionSdk = nullptr;
    bool allInitialized = false;
};

}  // namespace nw
