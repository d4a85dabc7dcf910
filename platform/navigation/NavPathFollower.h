#pragma once
// Moves a position along a navigation path at constant speed and turns a rotation to face
// the motion: the logic behind a navigation agent, free of entities.

#include <vector>

#include "platform/base/Math.h"
#include "platform/navigation/NavMesh.h"

namespace nw {

class NavPathFollower {
public:
    // Speed along the path in units per second, >= 0 (default 3.5). Bad values are refused
    // with a warning.
    void SetSpeed(float unitsPerSecond);
    float GetSpeed() const { return speed_; }
    // Turning speed toward the motion in degrees per second, >= 0 (default 360).
    void SetAngularSpeed(float degreesPerSecond);
    float GetAngularSpeed() const { return angularSpeed_; }
    // Path length left at which the follower counts as arrived, >= 0 (default 0).
    void SetStoppingDistance(float distance);
    float GetStoppingDistance() const { return stoppingDistance_; }

    // Finds a path on mesh from `from` to `to` and follows it from the next Advance.
    // Returns false and keeps the current path when no path exists (see NavMesh::FindPath).
    // Does not change the stopped flag. The mesh is not kept.
    bool SetDestination(const NavMesh& mesh, const Vector3& from, const Vector3& to);
    // Drops the current path; the follower stands until the next destination.
    void ResetPath();
    // Halts motion and keeps the path; Resume continues along it.
    void Stop();
    void Resume();
    bool IsStopped() const { return stopped_; }

    // Moves position along the path by speed * dt (through as many corners as that covers)
    // and turns rotation about +Y toward the direction moved, by at most angularSpeed * dt.
    // Does nothing while stopped, without a path, or for dt <= 0.
    void Advance(float dt, Vector3& position, Quaternion& rotation);

    // True from a successful SetDestination until arrival or ResetPath.
    bool HasPath() const { return hasPath_; }
    // Always false: paths are computed at once in SetDestination.
    bool IsPathPending() const { return false; }
    // True when the current path ends short of the requested destination.
    bool IsPathPartial() const { return hasPath_ && partial_; }
    // Path length left from the last known position (0 without a path, hence on arrival).
    float GetRemainingDistance() const;
    // End of the current path (on the mesh), or of the last one after arrival.
    Vector3 GetDestination() const { return destination_; }
    // Corners of the current path; empty without one.
    const std::vector<Vector3>& GetCorners() const { return corners_; }
    // Displacement per second of the last Advance; zero when it did not move.
    Vector3 GetVelocity() const { return velocity_; }

private:
    float speed_ = 3.5f;
    float angularSpeed_ = 360.0f;
    float stoppingDistance_ = 0.0f;
    std::vector<Vector3> corners_;
    size_t nextCorner_ = 0;
    bool hasPath_ = false;
    bool partial_ = false;
    bool stopped_ = false;
    Vector3 position_{0.0f};
    Vector3 destination_{0.0f};
    Vector3 velocity_{0.0f};
};

}  // namespace nw
