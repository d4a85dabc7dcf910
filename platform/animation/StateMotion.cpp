/*
 * Moves an entity between listed poses by following an animator's state name and normalized time.
 * Start places the part directly if the animator already reports a state; otherwise the first
 * LateUpdate that sees one does. From then on a new state name captures the part's present local
 * position and rotation, and each frame blends from there to the listed pose.
 */
#include "platform/animation/StateMotion.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"

namespace nw {

void StateMotion::Start() {
    if (!animator) animator = GetEntity().GetComponent<Animator>();
    Animator* a = animator.Get();
    Entity* moved = GetPart();
    if (!a || !moved) return;
    Place(*moved, a->GetCurrentStateName());
}

void StateMotion::LateUpdate() {
    Animator* a = animator.Get();
    Entity* moved = GetPart();
    if (!a || !moved) return;
    Transform& t = moved->GetTransform();
    const std::string& current = a->GetCurrentStateName();
    if (!placed_) {
        Place(*moved, current);
        return;
    }
    // Starting from the present transform lets a door reversed halfway turn back without a jump.
    if (current != state_) {
        state_ = current;
        fromPosition_ = t.GetLocalPosition();
        fromRotation_ = t.GetLocalRotation();
    }
    const StatePose* pose = FindPose(state_);
    if (!pose) return;
    // Looping states grow past 1, so the clamp holds the part at its pose. From x 0 to 2, time
    // 0.25 gives 0.5.
    float k = std::clamp(a->GetNormalizedTime(), 0.0f, 1.0f);
    t.SetLocalPosition(fromPosition_ + k * (pose->position - fromPosition_));
    t.SetLocalRotation(glm::slerp(fromRotation_, pose->rotation, k));
}

const StatePose* StateMotion::FindPose(const std::string& state) const {
    for (const StatePose& pose : poses) {
        if (pose.state == state) return &pose;
    }
    return nullptr;
}

void StateMotion::Place(Entity& moved, const std::string& state) {
    // An animator reports its first state only once it has stepped; until then nothing is placed.
    if (state.empty()) return;
    state_ = state;
    placed_ = true;
    // A level starts with its parts already in their first state, not moving into it.
    if (const StatePose* pose = FindPose(state)) {
        moved.GetTransform().SetLocalPosition(pose->position);
        moved.GetTransform().SetLocalRotation(pose->rotation);
    }
    fromPosition_ = moved.GetTransform().GetLocalPosition();
    fromRotation_ = moved.GetTransform().GetLocalRotation();
}

Entity* StateMotion::GetPart() {
    return part ? part.Get() : &GetEntity();
}

}  // namespace nw
