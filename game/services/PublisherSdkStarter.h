#pragma once
// Shows the publisher SDK's debug overlay in development builds and hides it otherwise.

#include "platform/core/Component.h"

namespace nw {

class PublisherSdkStarter : public Component {
public:
    // Development build (SdkSettings): shows the overlay without the install-mode override;
    // otherwise hides it.
    void Start() override;
};

}  // namespace nw
