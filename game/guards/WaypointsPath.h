#pragma once
// Moves a transform along a closed loop of points at constant speed, pausing at each point
// (a security camera sweeps the spot it looks at with it). Only the position changes. It does
// nothing until StartPath; StopPath freezes it after a delay, and a later StartPath resumes
// toward the point that was being approached.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class Entity;

class WaypointsPath : public Component {
public:
    // One point of the loop (a record edited in level data).
    struct WayPoint {
        // The point; its world position is read afresh every frame, so a moving point is
        // followed.
        Ref<Entity> WaypointTransform;
        // Seconds of pause at the point before heading for the next.
        float DelayAtWayPoint = 0;
    };

    // What the path moves.
    Ref<Entity> objectToMove;
    // Travel speed, world units per second (> 0).
    float speed = 0;
    // The loop, in order (at least one point).
    std::vector<WayPoint> waypoints;

    // Cancels a running follow and a pending stop, then follows the loop again after delay
    // seconds, toward the current point. Refused with an error when the path cannot be
    // followed (no object, no points, speed not > 0).
    void StartPath(float delay);
    // Stops following after delay seconds (a later frame even for 0), replacing a pending stop.
    void StopPath(float delay);

    // Index of the point being approached or waited at.
    int GetCurWaypointIndex() const { return curWaypointIndex; }
    // True while a following routine runs.
    bool IsFollowing() const { return followingPathEnumerator.IsRunning(); }

    // The following routine: waits delay, moves to the current point, pauses there, advances.
    Routine C_FollowingPath(float delay);
    // The stopping routine: waits delay, then stops the following routine.
    Routine C_StoppingPath(float delay);

private:
    // Starts a following routine after stopping the current one; a pending stop stays.
    void RestartFollowing(float delay);
    // False (logged) when the path lacks what following needs.
    bool CanFollow() const;

    int curWaypointIndex = 0;
    RoutineHandle followingPathEnumerator;
    RoutineHandle stoppingPathEnumerator;
};

}  // namespace nw
