#pragma once
// Static facade over the installed PhysicsSubsystem: ray casts and overlap queries that report
// Collider components, and the layer-collision and trigger settings. Queries first apply
// pending component changes (except during trigger delivery, when they see the world as it
// was) and report only colliders that are in the world. Without an installed subsystem queries
// find nothing and a warning is logged once.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastFanMemo.h"
#include "platform/physics/RaycastHit.h"

namespace nw {

class Collider;

class Physics {
public:
    // Mask with every layer.
    static constexpr std::uint32_t AllLayers = ~0u;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Nearest collider along the ray within maxDistance; fills hit and returns true, or returns
    // false (hit untouched). A zero direction finds nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, std::uint32_t layerMask = AllLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // Whether any collider lies along the ray within maxDistance.
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = Infinity, std::uint32_t layerMask = AllLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
        std::uint32_t layerMask = AllLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // One nearest-hit ray from origin per entry of directions: out (resized to directions.size())
    // holds at i what Raycast(origin, directions[i], hit, maxDistance, layerMask, query) finds,
    // or nothing. One batched world query instead of a cast per direction; a caller that keeps
    // a memo from fan to fan lets the world reuse what still holds (see RaycastFanMemo).
    static void RaycastFan(const Vector3& origin, const std::vector<Vector3>& directions,
                           float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction query,
                           std::vector<std::optional<RaycastHit>>& out,
                           RaycastFanMemo* memo = nullptr);
    // Colliders overlapping the sphere, in the order they entered the world. The pointers are
    // valid until the end of the frame.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, std::uint32_t layerMask = AllLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // Colliders overlapping the box (half extents >= 0, turned by rotation), in the order they
    // entered the world.
    static std::vector<Collider*> OverlapBox(
        const Vector3& center, const Vector3& halfExtents,
        const Quaternion& rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
        std::uint32_t layerMask = AllLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // Makes layers a and b (0..31) ignore each other (or meet again); symmetric.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // Whether layers a and b ignore each other.
    static bool GetIgnoreLayerCollision(int a, int b);
    // Whether queries with QueryTriggerInteraction::UseGlobal report triggers.
    static void SetQueriesHitTriggers(bool hit);
    static bool GetQueriesHitTriggers();
    // Gravity acceleration of dynamic bodies.
    static void SetGravity(const Vector3& gravity);
    static Vector3 GetGravity();
};

}  // namespace nw
