#include "game/level/InputManager.h"

#include "platform/core/Entity.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Ray.h"

namespace nw {

void InputManager::Awake() {
    if (Instance && Instance.Get() != this) {
        Destroy(&GetEntity());
        return;
    }
    Instance = this;
}

void InputManager::Start() {
    cam = Camera::GetMain();
}

void InputManager::Update() {
    // A duplicate waiting for its destruction stays silent.
    if (Instance.Get() != this || !Input::GetPointerDown()) return;
    Entity* hitEntity = nullptr;
    if (cam) {
        const Vector2 p = Input::GetPointerPosition();
        const Ray ray = cam->ScreenPointToRay(p.x, p.y);
        RaycastHit hit;
        if (Physics::Raycast(ray.origin, ray.direction, hit, kRayLength, clickableLayers)) {
            // The hit names the body's entity when the collider moves with one (a part of a
            // bigger object reports the object), else the collider's own.
            hitEntity = hit.rigidbody ? &hit.rigidbody->GetEntity() : hit.entity;
        }
    }
    OnMouseDown.Invoke(hitEntity);
}

}  // namespace nw
