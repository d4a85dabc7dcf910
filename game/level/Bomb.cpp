/*
 * Pushes a list of bodies away from one point with a single impulse each, using the component's
 * own entity to mark the centre.
 */
#include "game/level/Bomb.h"

#include "platform/core/Transform.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Rigidbody.h"

namespace nw {

void Bomb::Explode(const std::vector<Ref<Rigidbody>>& rigidbodies, const Vector3& explosionPoint,
                   float radius, float power, float upwardsModifier) {
    GetTransform().SetPosition(explosionPoint);
    // Read once after the move, so that each body is pushed from the same centre.
    const Vector3 centre = GetTransform().GetPosition();
    for (const Ref<Rigidbody>& ref : rigidbodies) {
        if (Rigidbody* body = ref.Get()) {
            body->AddExplosionForce(power, centre, radius, upwardsModifier, ForceMode::Impulse);
        }
    }
}

}  // namespace nw
