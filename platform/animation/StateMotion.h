#pragma once
// Moves a part (a door leaf, a lid, a barrier) to the pose listed for its animator's current
// state: on entering a listed state the part travels in a straight line from where it stands
// to that state's pose over the state's length, and then stays there. States without a pose
// leave the part where it is. So a controller with "Open" and "Closed" states and two poses
// makes a door that slides open and shut when level code sets the animator's triggers.

#include <string>
#include <vector>

#include "platform/animation/StatePose.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Animator;
class Entity;

class StateMotion : public Component {
public:
    // The animator followed; the one on this entity when none is set.
    Ref<Animator> animator;
    // The part moved; this entity when none is set.
    Ref<Entity> part;
    // Pose per state; the first entry naming a state counts.
    std::vector<StatePose> poses;

    // Finds the defaults and puts the part at the pose of the animator's first state at once.
    void Start() override;
    // Follows the animator after it has stepped this frame.
    void LateUpdate() override;

private:
    const StatePose* FindPose(const std::string& state) const;
    Entity* GetPart();
    void Place(Entity& moved, const std::string& state);

    bool placed_ = false;
    std::string state_;
    Vector3 fromPosition_{0, 0, 0};
    Quaternion fromRotation_{1, 0, 0, 0};
};

}  // namespace nw
