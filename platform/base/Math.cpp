/*
 * Builds, blends and measures rotations and directions with glm, converting between the degrees of
 * its callers and glm's radians. Vector lengths are tested against small limits before a division,
 * and sines and cosines are clamped before asin and acos, so rounding cannot produce a NaN there.
 * No function keeps state between calls.
 */
#include "platform/base/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace nw {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -30 is still -30 here and becomes 330.
    if (w < 0) w += 360.0f;
    // A tiny negative angle plus 360 rounds to 360 itself; folding the top to 0 keeps the result
    // below 360.
    if (w >= 359.9999f) w = 0;
    return w;
}
}  // namespace

Quaternion EulerDegrees(const Vector3& d) {
    Quaternion qx = glm::angleAxis(d.x * kDegToRad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(d.y * kDegToRad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(d.z * kDegToRad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 ToEulerDegrees(const Quaternion& qIn) {
    // Decompose R = Ry * Rx * Rz.
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; the element at row 1, column 2 is -sin(x).
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, Y and Z turn about the same axis and only their
        // combination is defined. Z becomes 0 and Y takes the whole turn: (90, 50, 20) comes back
        // as (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < 1e-6f) return Quaternion(1, 0, 0, 0);
    Vector3 f = glm::normalize(forward);
    Vector3 u = up;
    // A zero up, or one parallel to forward, gives no right axis, so another is chosen: forward
    // (0, 1, 0) takes +Z as up.
    if (glm::length(glm::cross(u, f)) < 1e-6f) {
        u = std::abs(f.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
        if (glm::length(glm::cross(u, f)) < 1e-6f) u = Vector3(1, 0, 0);
    }
    Vector3 r = glm::normalize(glm::cross(u, f));
    Vector3 realUp = glm::cross(f, r);
    glm::mat3 m(r, realUp, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion AngleAxis(float angleDegrees, const Vector3& axis) {
    return glm::angleAxis(angleDegrees * kDegToRad, Normalized(axis));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation; flipping b keeps the blend on the shorter arc.
    const Quaternion to = glm::dot(a, b) < 0 ? -b : b;
    const Quaternion q = a + (to - a) * t;
    const float len = glm::length(q);
    // Only far outside 0..1 can the blend pass through zero; hold the start then.
    return len < 1e-6f ? a : q / len;
}

float AngleBetween(const Quaternion& a, const Quaternion& b) {
    // The dot product is the cosine of half the angle, and abs treats q and -q as one rotation.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

float AngleBetween(const Vector3& a, const Vector3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0;
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * kRadToDeg;
}

float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis) {
    float angle = AngleBetween(a, b);
    float s = glm::dot(axis, glm::cross(a, b));
    // The axis decides only the sign; the size is the full angle between a and b, not one
    // projected onto the axis's plane. From +Z to +X about +Y gives +90.
    return s < 0 ? -angle : angle;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // Returning target itself ends the movement exactly, without overshoot or a division by zero.
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Quaternion LookFrom(const Vector3& from, const Vector3& to, const Quaternion& fallback) {
    const Vector3 d = to - from;
    // The limit is a squared length, so points within about 0.00001 of each other give fallback.
    return glm::dot(d, d) > 1e-10f ? LookRotation(d) : fallback;
}

Vector3 Normalized(const Vector3& v) {
    float len = glm::length(v);
    return len < 1e-6f ? Vector3(0) : v / len;
}

}  // namespace nw
