/*
 * Answers ray and overlap queries by asking the PhysicsWorld and turning the collider ids it
 * returns into components. Calls go through Ready, which flushes pending changes first, and ids
 * for which FindCollider has no component are dropped from the results. The layer, trigger and
 * gravity settings are forwarded to the same world; without a subsystem their setters do nothing
 * and their getters return fixed defaults.
 */
#include "platform/physics/Physics.h"

#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSubsystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/QueryTriggerPolicy.h"

namespace nw {

namespace {

// The subsystem with its pending changes applied, or nullptr (warned about once).
PhysicsSubsystem* Ready() {
    PhysicsSubsystem* physics = PhysicsSubsystem::Get();
    if (!physics) {
        // One flag serves queries and settings alike and is not cleared again, so a subsystem that
        // is installed and later removed causes no second warning.
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("Physics: no PhysicsSubsystem is installed; queries find nothing");
        }
        return nullptr;
    }
    physics->Flush();
    return physics;
}

QueryTriggerPolicy ToPolicy(QueryTriggerInteraction query) {
    // Converts by number, so both enums must give the same value to the same meaning; a change to
    // one needs the matching change in the other.
    return static_cast<QueryTriggerPolicy>(static_cast<int>(query));
}

bool ToHit(const PhysicsSubsystem& physics, const RayHit& ray, RaycastHit& hit) {
    Collider* collider = physics.FindCollider(ray.colliderId);
    // Leaving before hit is written is what keeps the caller's hit untouched when a Raycast fails.
    if (!collider) return false;
    hit.point = ray.point;
    hit.normal = ray.normal;
    hit.distance = ray.distance;
    hit.collider = collider;
    hit.entity = &collider->GetEntity();
    hit.rigidbody = collider->GetAttachedRigidbody();
    return true;
}

std::vector<Collider*> ToColliders(const PhysicsSubsystem& physics,
                                   const std::vector<std::uint64_t>& ids) {
    std::vector<Collider*> out;
    out.reserve(ids.size());
    for (std::uint64_t id : ids) {
        // Skipped ids make the result shorter than ids, but the order of the rest is kept.
        if (Collider* c = physics.FindCollider(id)) out.push_back(c);
    }
    return out;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction query) {
    PhysicsSubsystem* physics = Ready();
    if (!physics) return false;
    const auto nearest =
        physics->GetWorld().Raycast(origin, direction, maxDistance, layerMask, ToPolicy(query));
    // A miss is final here; only a hit whose collider has no component needs the second cast
    // below.
    if (!nearest) return false;
    if (ToHit(*physics, *nearest, hit)) return true;
    // During trigger delivery the world may still hold a collider that has just left it.
    for (const RayHit& ray : physics->GetWorld().RaycastAll(origin, direction, maxDistance,
                                                            layerMask, ToPolicy(query))) {
        // The hits come nearest first, so the first one with a component is the answer: with hits
        // at 2 and 5 and the collider at 2 gone, the one at 5 is reported.
        if (ToHit(*physics, ray, hit)) return true;
    }
    return false;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction query) {
    // The details are thrown away, but the full path is still needed so that a collider without a
    // component does not count as a hit.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, query);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            QueryTriggerInteraction query) {
    std::vector<RaycastHit> out;
    PhysicsSubsystem* physics = Ready();
    if (!physics) return out;
    for (const RayHit& ray : physics->GetWorld().RaycastAll(origin, direction, maxDistance,
                                                            layerMask, ToPolicy(query))) {
        RaycastHit hit;
        // Nothing is sorted here: nearest first holds because the world's own order is kept.
        if (ToHit(*physics, ray, hit)) out.push_back(hit);
    }
    return out;
}

void Physics::RaycastFan(const Vector3& origin, const std::vector<Vector3>& directions,
                         float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction query,
                         std::vector<std::optional<RaycastHit>>& out, RaycastFanMemo* memo) {
    PhysicsSubsystem* physics = Ready();
    if (!physics) {
        // One empty entry per direction, so that callers can still index out by direction.
        out.assign(directions.size(), std::nullopt);
        return;
    }
    // Keeps its storage from call to call. It is shared by all calls, so two fans must not run at
    // the same time on different threads.
    static std::vector<std::optional<RayHit>> rays;
    physics->GetWorld().RaycastFan(origin, directions, maxDistance, layerMask, ToPolicy(query),
                                   rays, memo);
    // Neighbouring rays mostly hit the same collider: its lookup is kept from ray to ray. The
    // loop reads and writes through raw pointers: a store of a hit's pointers could otherwise
    // be taken to change the vectors' own, which would then be read again for every ray.
    // Every entry of out is written below (a miss is emptied), so out is not emptied first.
    const std::size_t count = rays.size();
    // Assumes one entry in rays per direction, in the same order; the fallback below reads
    // directions[i] on that basis.
    out.resize(count);
    const std::optional<RayHit>* in = rays.data();
    std::optional<RaycastHit>* to = out.data();
    std::uint64_t lastId = 0;
    Collider* collider = nullptr;  // the lookup of lastId; none yet
    Entity* entity = nullptr;
    Rigidbody* rigidbody = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        if (!in[i]) {
            to[i].reset();
            continue;
        }
        const RayHit& ray = *in[i];
        // The null test covers the first hit, as the starting lastId of 0 could equal a real id.
        // Colliders 7, 7, a miss, 7, 9 take two lookups, because a miss leaves the remembered one
        // in place.
        if (!collider || ray.colliderId != lastId) {
            RaycastHit hit;
            if (!ToHit(*physics, ray, hit)) {
                // A caller may pass the same out again, so an old hit is cleared before a search
                // that can find nothing.
                to[i].reset();
                // As in Raycast: a collider that has just left the world gives way to the next
                // hit.
                for (const RayHit& next : physics->GetWorld().RaycastAll(
                         origin, directions[i], maxDistance, layerMask, ToPolicy(query))) {
                    if (ToHit(*physics, next, hit)) {
                        to[i] = hit;
                        break;
                    }
                }
                // The substitute is not remembered: it belongs to this direction alone, and
                // another ray that meets the same missing collider may have a different next hit.
                continue;
            }
            lastId = ray.colliderId;
            collider = hit.collider;
            entity = hit.entity;
            rigidbody = hit.rigidbody;
        }
        // Point, normal and distance are this ray's own; the three pointers are shared by
        // successive hits on one collider.
        to[i] = RaycastHit{ray.point, ray.normal, ray.distance, collider, entity, rigidbody};
    }
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius,
                                              std::uint32_t layerMask,
                                              QueryTriggerInteraction query) {
    PhysicsSubsystem* physics = Ready();
    if (!physics) return {};
    return ToColliders(
        *physics, physics->GetWorld().OverlapSphere(center, radius, layerMask, ToPolicy(query)));
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& rotation, std::uint32_t layerMask,
                                           QueryTriggerInteraction query) {
    PhysicsSubsystem* physics = Ready();
    if (!physics) return {};
    return ToColliders(*physics, physics->GetWorld().OverlapBox(center, halfExtents, rotation,
                                                                layerMask, ToPolicy(query)));
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The world records which layers collide, this class which are ignored, hence the negation
    // here and in GetIgnoreLayerCollision.
    if (PhysicsSubsystem* physics = Ready()) physics->GetWorld().SetLayerCollision(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsSubsystem* physics = Ready();
    // The range is tested before the world is asked, so layers out of range read as not ignored,
    // as they do without a subsystem.
    return physics && a >= 0 && a < PhysicsWorld::LayerCount && b >= 0 &&
           b < PhysicsWorld::LayerCount && !physics->GetWorld().GetLayerCollision(a, b);
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsSubsystem* physics = Ready()) physics->GetWorld().SetQueriesHitTriggers(hit);
}

bool Physics::GetQueriesHitTriggers() {
    PhysicsSubsystem* physics = Ready();
    // Without a subsystem the setter has nowhere to store its value, so this returns true even
    // after SetQueriesHitTriggers(false).
    return physics ? physics->GetWorld().GetQueriesHitTriggers() : true;
}

void Physics::SetGravity(const Vector3& gravity) {
    if (PhysicsSubsystem* physics = Ready()) physics->GetWorld().SetGravity(gravity);
}

Vector3 Physics::GetGravity() {
    PhysicsSubsystem* physics = Ready();
    // The default points down the Y axis, so callers without a subsystem get a usable direction
    // rather than a zero vector.
    return physics ? physics->GetWorld().GetGravity() : Vector3(0.0f, -9.81f, 0.0f);
}

}  // namespace nw
