#pragma once
// Whether a query reports trigger colliders.

namespace nw {

// Trigger handling of ray and overlap queries; the values are those used in level data.
enum class QueryTriggerPolicy {
    UseGlobal = 0,  // follow PhysicsWorld::SetQueriesHitTriggers
    Ignore = 1,     // never report triggers
    Collide = 2,    // report triggers too
};

}  // namespace nw
