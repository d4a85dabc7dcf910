/*
 * Turns a living character into a loose ragdoll. Both Die overloads pass through BeginDeath, which
 * lets one death through, then release the ragdoll and switch off the character's entity last. The
 * explosive overload also hands the ragdoll's bones to the level's Bomb in between.
 */
#include "game/level/Character.h"

#include "game/level/Bomb.h"
#include "game/level/LevelManager.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/core/Transform.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace nw {

bool Character::BeginDeath(const std::string& killerID) {
    // A second death would throw the ragdoll again and report the death twice.
    if (dead_) return false;
    dead_ = true;
    Trace::Emit(trace_events::CharacterDied,
                {{"name", GetEntity().GetName()}, {"killer", killerID}});
    return true;
}

void Character::ReleaseRagdoll() {
    Entity* body = ragdoll.Get();
    if (!body) return;
    // Detached before Die deactivates the character, because a child would go inactive with its
    // parent.
    body->GetTransform().SetParent(nullptr, true);
    body->SetActive(true);
}

SkinnedMeshRenderer* Character::GetRagdollRenderer() const {
    return ragdollMeshRenderer.Get();
}

void Character::Die(const std::string& killerID) {
    if (!BeginDeath(killerID)) return;
    ReleaseRagdoll();
    GetEntity().SetActive(false);
}

// The killer's height is ignored. With the character at (0, 0, 0), the killer at (3, 5, 4) and
// explosionDistance 0.5, the direction is (0.6, 0, 0.8) and the point (0.3, 0.2, 0.4).
Vector3 Character::GetExplosionPoint(const Vector3& killerPosition) const {
    const Vector3 p = GetTransform().GetPosition();
    Vector3 d(killerPosition.x - p.x, 0.0f, killerPosition.z - p.z);
    const float length = glm::length(d);
    // A killer straight above or below gives no direction: the point stays over the character.
    d = length > 1e-5f ? d / length : Vector3(0);
    return Vector3(p.x + d.x * explosionDistance, p.y + 0.2f, p.z + d.z * explosionDistance);
}

void Character::Die(const Transform& killer, const std::string& killerID, float explosionForce,
                    float explosionRadius, float upwardModifier) {
    if (!BeginDeath(killerID)) return;
    // The ragdoll must be active before the impulse, since inactive bodies don't take part in the
    // simulation.
    ReleaseRagdoll();
    const Vector3 point = GetExplosionPoint(killer.GetPosition());
    LevelManager* manager = LevelManager::Instance.Get();
    Bomb* bomb = manager ? manager->GetBomb() : nullptr;
    if (bomb) {
        bomb->Explode(ragdollBones, point, explosionRadius, explosionForce, upwardModifier);
    } else {
        // The death still completes without a bomb; only the push is lost.
        Log::Warning("Character \"" + GetEntity().GetName() +
                     "\" died by explosion, but the level has no LevelManager with a bomb.");
    }
    GetEntity().SetActive(false);
}

}  // namespace nw
