#pragma once
// Drag input: while controllable, a press outside UI starts a drag, and every frame of the drag
// (its release frame included) reports the pointer's movement since the last frame as a fraction
// of the screen size, times the sensitivity: (dx / width, dy / height, 0).

#include <functional>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"

namespace nw {

class DragMove : public Component {
public:
    // A listener of the drag's movement.
    using ValueChange = std::function<void(Vector3)>;

    // Factor applied to the reported movement.
    float sensitivity = 1;
    // Receives the movement of each frame of a drag.
    GameEventT<Vector3> OnValueChange;
    // Input is read only while this is set (see ChangeControlableState).
    bool isControlable = false;
    // A drag is in progress.
    bool active = false;
    // Pointer position in screen pixels at the last report.
    Vector2 lastPointerPos{0};
    // Screen size in pixels captured by ChangeControlableState.
    Vector2 screenSize{0};

    // Switches input on or off and captures the current screen size.
    void ChangeControlableState(bool on);

    // Follows the primary pointer.
    void Update() override;
};

}  // namespace nw
