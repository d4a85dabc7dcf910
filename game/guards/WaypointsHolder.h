#pragma once
// The patrol steps of a guard: points to walk to, waits and look-around instructions. It holds
// data only; the guard walks the steps with its navigation agent.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Entity;

class WaypointsHolder : public Component {
public:
    // One patrol step (a record edited in level data).
    struct WayPoint {
        // The point; only its world x and z are used by guards.
        Ref<Entity> WaypointTransform;
        // Seconds the guard stays at this step before going on.
        float DelayAtWayPoint = 0;
        // True: a look-around step (the guard stands and turns its cone); false: a walk.
        bool IsRotation = false;
        // Seconds the cone takes to turn to YRotation; every cone turn made while this step is
        // current takes as long.
        float RotationDelay = 0;
        // Yaw of the cone relative to the guard's body at this step, degrees (0 = ahead).
        float YRotation = 0;
    };

    // The steps in patrol order.
    std::vector<WayPoint> wayPoints;

    // The list itself (not a copy); guards copy it before their first frame.
    std::vector<WayPoint>& GetWayPoints() { return wayPoints; }
};

}  // namespace nw
