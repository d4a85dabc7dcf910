/*
 * Moves an object round a closed loop of points, one routine run per leg. C_FollowingPath waits,
 * travels, pauses, advances the index and hands over to a fresh run of itself through
 * RestartFollowing. Two handles keep the follow and the pending stop apart, so StartPath can
 * cancel both while a change of leg touches the follow alone.
 */
#include "game/guards/WaypointsPath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/motion/Yielders.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"

namespace nw {

bool WaypointsPath::CanFollow() const {
    const std::string where = "WaypointsPath on \"" + GetEntity().GetPath() + "\": ";
    if (!objectToMove) {
        Log::Error(where + "objectToMove is not set; the path is not followed");
        return false;
    }
    if (waypoints.empty()) {
        Log::Error(where + "there are no waypoints; the path is not followed");
        return false;
    }
    // Written as a negated test so that NaN is refused as well as 0 and negatives; isfinite
    // refuses infinity.
    if (!(speed > 0) || !std::isfinite(speed)) {
        Log::Error(where + "speed is " + std::to_string(speed) +
                   ", expected a number > 0; the path is not followed");
        return false;
    }
    return true;
}

void WaypointsPath::StartPath(float delay) {
    StopRoutine(stoppingPathEnumerator);
    if (!CanFollow()) {
        // A path that has become unusable also ends the follow already running, so the object
        // freezes where it is.
        StopRoutine(followingPathEnumerator);
        return;
    }
    RestartFollowing(delay);
}

void WaypointsPath::StopPath(float delay) {
    StopRoutine(stoppingPathEnumerator);
    stoppingPathEnumerator = StartRoutine(C_StoppingPath(delay), "C_StoppingPath");
}

void WaypointsPath::RestartFollowing(float delay) {
    StopRoutine(followingPathEnumerator);
    followingPathEnumerator = StartRoutine(C_FollowingPath(delay), "C_FollowingPath");
}

Routine WaypointsPath::C_FollowingPath(float delay) {
    co_await Yielders::GetWaitForSeconds(delay);
    if (curWaypointIndex < 0 || curWaypointIndex >= static_cast<int>(waypoints.size())) {
        curWaypointIndex = 0;
    }
    Entity* mover = objectToMove.Get();
    // A copy, so later edits of the list leave this leg alone. An empty list gives a point without
    // a transform, which the next test turns into an error.
    const WayPoint target = waypoints.empty() ? WayPoint{} : waypoints[curWaypointIndex];
    if (!mover || !target.WaypointTransform) {
        Log::Error("WaypointsPath on \"" + GetEntity().GetPath() + "\": waypoint " +
                   std::to_string(curWaypointIndex) +
                   " or objectToMove is missing; the path stops");
        co_return;
    }
    const float start = Time::GetTime();
    const Vector3 from = mover->GetTransform().GetPosition();
    // Fixed when the leg begins: 6 units at speed 2 take 3 s, even if the point moves meanwhile.
    // Standing on the point gives 0, and the loop then skips the division and goes straight to the
    // pause.
    const float duration =
        glm::distance(from, target.WaypointTransform->GetTransform().GetPosition()) / speed;
    while (true) {
        // Both may go while the path runs: the routine then ends where it is.
        if (!objectToMove || !target.WaypointTransform) co_return;
        const Vector3 to = target.WaypointTransform->GetTransform().GetPosition();
        const float now = Time::GetTime();
        if (now < start + duration) {
            const float t = std::clamp((now - start) / duration, 0.0f, 1.0f);
            objectToMove->GetTransform().SetPosition(from + (to - from) * t);
            co_await NextFrame{};
        } else {
            objectToMove->GetTransform().SetPosition(to);
            co_await Yielders::GetWaitForSeconds(target.DelayAtWayPoint);
            break;
        }
    }
    // Wraps after the last point: with three points the index runs 0, 1, 2, 0.
    curWaypointIndex =
        curWaypointIndex < static_cast<int>(waypoints.size()) - 1 ? curWaypointIndex + 1 : 0;
    // Going on to the next point leaves a pending StopPath in force: only an explicit
    // StartPath cancels a stop.
    RestartFollowing(0);
}

Routine WaypointsPath::C_StoppingPath(float delay) {
    co_await Yielders::GetWaitForSeconds(delay);
    StopRoutine(followingPathEnumerator);
}

}  // namespace nw
