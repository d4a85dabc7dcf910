#pragma once
// Base of everything in a level that can be killed (the player, the guards). Dying swaps the
// character for its ragdoll: the ragdoll is detached (keeping its world pose) and activated,
// and the character's own entity is deactivated. Dying by explosion also throws the ragdoll
// away from the killer with the level's Bomb. A character dies once; later calls do nothing.

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Entity;
class Rigidbody;
class SkinnedMeshRenderer;
class Transform;

class Character : public Component {
public:
    // The ragdoll: a child entity kept inactive while the character lives.
    Ref<Entity> ragdoll;
    // The ragdoll's visible mesh.
    Ref<SkinnedMeshRenderer> ragdollMeshRenderer;
    // The ragdoll's bodies that an explosion pushes.
    std::vector<Ref<Rigidbody>> ragdollBones;
    // How far from the character, toward the killer, an explosion is centred (world units).
    float explosionDistance = 0.5f;

    // Dies without an explosion; killerID names what killed the character.
    virtual void Die(const std::string& killerID);
    // Dies with the ragdoll thrown away from killer: the explosion is centred explosionDistance
    // toward the killer (horizontally) and 0.2 above the character's position, with strength
    // explosionForce, reach explosionRadius and upward modifier upwardModifier.
    virtual void Die(const Transform& killer, const std::string& killerID, float explosionForce,
                     float explosionRadius, float upwardModifier);

    // ragdollMeshRenderer.
    SkinnedMeshRenderer* GetRagdollRenderer() const;
    // True once the character has died.
    bool IsDead() const { return dead_; }
    // Where an explosion caused by a killer at killerPosition is centred.
    Vector3 GetExplosionPoint(const Vector3& killerPosition) const;

private:
    // Marks the death and writes the trace line; false when the character was already dead.
    bool BeginDeath(const std::string& killerID);
    void ReleaseRagdoll();

    bool dead_ = false;
};

}  // namespace nw
