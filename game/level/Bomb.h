#pragma once
// The level's explosion: throws a list of bodies (a dying character's ragdoll) away from a
// point. One per level, held by the LevelManager.

#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Rigidbody;

class Bomb : public Component {
public:
    // Moves the bomb's entity to explosionPoint, then gives each body of the list, in order, the
    // physics explosion push as an instant impulse of strength power centred on the bomb's
    // position, reaching radius, with the centre lowered by upwardsModifier. Gone entries are
    // skipped.
    void Explode(const std::vector<Ref<Rigidbody>>& rigidbodies, const Vector3& explosionPoint,
                 float radius, float power, float upwardsModifier);
};

}  // namespace nw
