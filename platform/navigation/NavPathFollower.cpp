#include "platform/navigation/NavPathFollower.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"

namespace nw {

namespace {

// Accepts a finite value >= 0, otherwise warns and keeps the old one.
void SetNonNegative(float& field, float value, const char* name) {
    if (std::isfinite(value) && value >= 0.0f) {
        field = value;
        return;
    }
    Log::Warning(std::string("NavPathFollower: ") + name + " must be a non-negative number, got " +
                 std::to_string(value) + "; kept " + std::to_string(field));
}

// Yaw in degrees of a horizontal direction: 0 along +Z, 90 along +X.
float YawOf(const Vector3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// Wraps an angle difference into [-180, 180).
float WrapDelta(float degrees) {
    float wrapped = std::fmod(degrees + 180.0f, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped - 180.0f;
}

}  // namespace

void NavPathFollower::SetSpeed(float unitsPerSecond) {
    SetNonNegative(speed_, unitsPerSecond, "speed");
}

void NavPathFollower::SetAngularSpeed(float degreesPerSecond) {
    SetNonNegative(angularSpeed_, degreesPerSecond, "angular speed");
}

void NavPathFollower::SetStoppingDistance(float distance) {
    SetNonNegative(stoppingDistance_, distance, "stopping distance");
}

bool NavPathFollower::SetDestination(const NavMesh& mesh, const Vector3& from, const Vector3& to) {
    std::optional<NavPath> path = mesh.FindPath(from, to);
    if (!path) return false;
    corners_ = std::move(path->corners);
    // The first corner is the start moved onto the mesh; heading there first settles an
    // agent that stood slightly off it.
    nextCorner_ = 0;
    partial_ = path->isPartial;
    hasPath_ = true;
    position_ = from;
    destination_ = corners_.back();
    return true;
}

void NavPathFollower::ResetPath() {
    corners_.clear();
    nextCorner_ = 0;
    hasPath_ = false;
    partial_ = false;
    velocity_ = Vector3(0.0f);
}

void NavPathFollower::Stop() {
    stopped_ = true;
    velocity_ = Vector3(0.0f);
}

void NavPathFollower::Resume() {
    stopped_ = false;
}

float NavPathFollower::GetRemainingDistance() const {
    if (!hasPath_) return 0.0f;
    float remaining = glm::distance(position_, corners_[nextCorner_]);
    for (size_t i = nextCorner_ + 1; i < corners_.size(); ++i) {
        remaining += glm::distance(corners_[i - 1], corners_[i]);
    }
    return remaining;
}

void NavPathFollower::Advance(float dt, Vector3& position, Quaternion& rotation) {
    velocity_ = Vector3(0.0f);
    if (!hasPath_ || stopped_ || !(dt > 0.0f)) return;

    position_ = position;
    // Never walk past the point that lies stoppingDistance before the end.
    float travel = std::min(speed_ * dt, GetRemainingDistance() - stoppingDistance_);
    const float planned = std::max(travel, 0.0f);
    Vector3 heading(0.0f);
    while (travel > 0.0f && nextCorner_ < corners_.size()) {
        Vector3 toCorner = corners_[nextCorner_] - position;
        float length = glm::length(toCorner);
        if (length > 1e-6f) heading = toCorner;
        if (length <= travel) {
            position = corners_[nextCorner_];
            travel -= length;
            if (nextCorner_ + 1 == corners_.size()) break;
            ++nextCorner_;
        } else {
            position += toCorner * (travel / length);
            travel = 0.0f;
        }
    }
    position_ = position;
    // Velocity follows the leg in progress rather than the chord across a corner, so its
    // size is the speed and its direction the current heading.
    velocity_ = Normalized(heading) * ((planned - std::max(travel, 0.0f)) / dt);

    if (GetRemainingDistance() <= stoppingDistance_ + 1e-5f) {
        corners_.clear();
        nextCorner_ = 0;
        hasPath_ = false;
        partial_ = false;
    }

    // Turn about +Y toward the horizontal direction of the last leg walked.
    heading.y = 0.0f;
    if (glm::length(heading) < 1e-6f) return;
    Vector3 forward = rotation * Vector3(0, 0, 1);
    forward.y = 0.0f;
    float targetYaw = YawOf(heading);
    float yaw = targetYaw;
    if (glm::length(forward) > 1e-6f) {
        const float forwardYaw = YawOf(forward);
        float delta = WrapDelta(targetYaw - forwardYaw);
        float maxTurn = angularSpeed_ * dt;
        yaw = forwardYaw + std::clamp(delta, -maxTurn, maxTurn);
    }
    float radians = glm::radians(yaw);
    rotation = LookRotation(Vector3(std::sin(radians), 0.0f, std::cos(radians)));
}

}  // namespace nw
