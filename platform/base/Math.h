#pragma once
// Vector and rotation types of the engine. Axes: +X right, +Y up, +Z forward;
// a positive rotation about +Y turns +Z toward +X (clockwise seen from above).

#include <cmath>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace nw {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// RGBA colour, components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Rotation from Euler angles in degrees, applied Z first, then X, then Y.
Quaternion EulerDegrees(const Vector3& degrees);
// Euler angles in degrees (0..360) of a rotation, the inverse of EulerDegrees.
Vector3 ToEulerDegrees(const Quaternion& q);
// Rotation whose +Z points along forward and whose +Y is as close to up as possible;
// identity when forward is zero.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
// Rotation of angleDegrees about axis.
Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
// Spherical interpolation from a to b, t clamped to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Normalised linear interpolation from a to b along the shorter arc, t not clamped (values
// outside 0..1 overshoot); at t = 0 and t = 1 it gives the rotations of a and b.
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);
// Angle in degrees between two rotations.
float AngleBetween(const Quaternion& a, const Quaternion& b);
// Angle in degrees (0..180) between two directions; 0 when either is zero.
float AngleBetween(const Vector3& a, const Vector3& b);
// Signed angle in degrees from a to b about axis.
float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis);
// Moves current toward target by at most maxDelta.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
// Rotation that looks from one point toward another; fallback when the points coincide.
Quaternion LookFrom(const Vector3& from, const Vector3& to, const Quaternion& fallback);
// Linear interpolation, t clamped to 0..1 (colours component by component, alpha too).
float Lerp(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
// True when every component is a finite number (no NaN, no infinity). Inline, as queries
// check every ray of a fan with it.
inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}
// True when a and b hold the same bits: unlike ==, -0 differs from 0 and a NaN equals
// itself, so a value kept because it is the same is exactly what recomputing would give.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
// t clamped to 0..1.
float Clamp01(float t);
// Direction of v, or zero when v is (nearly) zero.
Vector3 Normalized(const Vector3& v);

}  // namespace nw
