#pragma once
// Whether a physics query reports trigger colliders; registered for level data.

namespace nw {

// Trigger handling of Physics queries (the values are those of level data).
enum class QueryTriggerInteraction {
    UseGlobal = 0,  // follow Physics::SetQueriesHitTriggers (default true)
    Ignore = 1,     // never report triggers
    Collide = 2,    // report triggers too
};

}  // namespace nw
