#pragma once
// A device's kill zone: the trigger volume whose entering colliders the device is told about,
// for as long as the device holds the zone. Destroying the KillZone, or Stop, ends it. The
// guard-killing devices share KillGuard, so a guard dies the same way by every one of them.

#include <functional>

#include "platform/core/EventConnection.h"

namespace nw {

class Collider;
class Component;
class CustomTrigger;

class KillZone {
public:
    // Hands every collider entering zone to onEnter until Stop (a null zone hands nothing);
    // replaces the zone listened to before. The listener belongs to owner.
    void Listen(const Component& owner, CustomTrigger* zone,
                std::function<void(Collider*)> onEnter);
    // Stops listening; nothing when not listening.
    void Stop() { connection_.Disconnect(); }

    // The guard that collider belongs to dies in the name of killer's entity. False, and
    // nothing happens, for no collider or a collider without a guard.
    static bool KillGuard(Collider* collider, const Component& killer);

private:
    EventConnection connection_;
};

}  // namespace nw
