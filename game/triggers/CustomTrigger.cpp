#include "game/triggers/CustomTrigger.h"

#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"

namespace nw {

bool CustomTrigger::Accepts(const Collider& collider) const {
    // The collider's own entity decides, not the entity of the body it moves with.
    const int layer = collider.GetEntity().GetLayer();
    return layer >= 0 && layer < 32 && ((layers >> static_cast<unsigned>(layer)) & 1u) != 0;
}

void CustomTrigger::OnTriggerEnter(Collider& other) {
    if (Accepts(other)) OnEnter.Invoke(&other);
}

void CustomTrigger::OnTriggerStay(Collider& other) {
    if (Accepts(other)) OnStay.Invoke(&other);
}

void CustomTrigger::OnTriggerExit(Collider& other) {
    if (Accepts(other)) OnExit.Invoke(&other);
}

}  // namespace nw
