#pragma once
// Answers which colliders lie inside a box at the moment of the call: the box is centred on the
// entity's world position, has half the entity's local scale as half extents and is aligned
// with the world axes (the entity's rotation is not applied).

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/QueryTriggerInteraction.h"

namespace nw {

class Collider;

class OverlapBox : public Component {
public:
    // Trigger policy of the query.
    QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal;

    // Colliders of the layers in the mask overlapping the box now; empty when none. The
    // pointers are valid until the end of the frame.
    std::vector<Collider*> GetCollidingObjects(std::uint32_t layers) const;
};

}  // namespace nw
