#pragma once
// Turns a tap into a physics ray from the main camera and reports what it hit. One per level:
// a second manager destroys its own entity.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Camera;

// Raised on every press with the entity hit, or nullptr when the ray hit nothing.
using OnMouseDownEvent = EntityEvent;

class InputManager : public Component {
public:
    // How far a tap's ray reaches, in world units.
    static constexpr float kRayLength = 100;

    // The registered manager (null once it is gone).
    static inline Ref<InputManager> Instance;

    // What a tap may hit.
    std::uint32_t clickableLayers = ~0u;
    // The camera rays start from (the main camera, taken in Start).
    Ref<Camera> cam;
    // Raised on each press.
    OnMouseDownEvent OnMouseDown;

    // Registers as Instance, or destroys its own entity when another manager is registered.
    void Awake() override;
    // Takes the main camera.
    void Start() override;
    // Casts the ray of a press.
    void Update() override;
};

}  // namespace nw
