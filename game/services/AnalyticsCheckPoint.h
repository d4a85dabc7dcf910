#pragma once
// A trigger volume that reports a checkpoint to analytics when the player enters it, once per
// level load: it deactivates its own entity after reporting.

#include "platform/core/Component.h"

namespace nw {

class AnalyticsCheckPoint : public Component {
public:
    // A collider whose own entity is tagged "Player" reports cpNumber (when a reporter
    // exists) and deactivates this entity; other colliders are ignored.
    void OnTriggerEnter(Collider& other) override;

    // The checkpoint's number.
    int GetCheckPointNumber() const { return cpNumber; }

private:
    friend void RegisterGameServicesTypes();

    int cpNumber = 0;
};

}  // namespace nw
