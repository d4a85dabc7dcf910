/*
 * Casts a ray through the pointer each frame and compares what it hits with the remembered hover
 * state, sending enter and exit calls for the differences. Update picks the single or the multiple
 * path, and each keeps its own state between frames. Handlers may destroy entities, so references
 * are checked again after a handler has run.
 */
#include "kit/camera_ui/ZPointerEventSystem3D.h"

#include <algorithm>

#include "kit/camera_ui/IZPointerEnter.h"
#include "kit/camera_ui/IZPointerExit.h"
#include "platform/core/Entity.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace nw {

namespace {

// Compares identity. Callers rule out a null e first, because it would match an entry whose entity
// is gone.
bool Contains(const std::vector<Ref<Entity>>& list, const Entity* e) {
    return std::any_of(list.begin(), list.end(),
                       [e](const Ref<Entity>& r) { return r.Get() == e; });
}

}  // namespace

void ZPointerEventSystem3D::Start() {
    cam = Camera::GetMain();
}

void ZPointerEventSystem3D::Update() {
    const Camera* c = cam.Get();
    // Without a camera the hover state stays as it was and no exits are sent.
    if (!c) return;
    const Vector2 pointer = Input::GetPointerPosition();
    const Ray ray = c->ScreenPointToRay(pointer.x, pointer.y);
    if (detectMultipleObjects) {
        UpdateMultiple(ray.origin, ray.direction);
    } else {
        UpdateSingle(ray.origin, ray.direction);
    }
}

void ZPointerEventSystem3D::SendEnter(Entity& entity) {
    for (Component* comp : entity.GetComponents<Component>()) {
        if (auto* handler = dynamic_cast<IZPointerEnter*>(comp)) {
            handler->OnZPointerEnter();
            // Stops at the first handler, so the component list is not used again after the
            // handler has run.
            return;
        }
    }
}

void ZPointerEventSystem3D::SendExit(Entity& entity) {
    for (Component* comp : entity.GetComponents<Component>()) {
        if (auto* handler = dynamic_cast<IZPointerExit*>(comp)) {
            handler->OnZPointerExit();
            return;
        }
    }
}

void ZPointerEventSystem3D::UpdateSingle(const Vector3& origin, const Vector3& direction) {
    RaycastHit hit;
    if (Physics::Raycast(origin, direction, hit, Physics::Infinity, detectableLayers)) {
        Entity* now = hit.entity;
        // The same object is still hovered, so neither call is repeated.
        if (now == curHoveredObject.Get()) return;
        Ref<Entity> nowRef = now;
        if (Entity* old = curHoveredObject.Get()) SendExit(*old);
        // An exit handler may have destroyed the new object.
        if (Entity* e = nowRef.Get()) SendEnter(*e);
        curHoveredObject = nowRef;
        return;
    }
    if (Entity* old = curHoveredObject.Get()) SendExit(*old);
    curHoveredObject.Reset();
}

void ZPointerEventSystem3D::UpdateMultiple(const Vector3& origin, const Vector3& direction) {
    // One cast into a buffer of maxMultipleObjects hits; hits beyond it are lost.
    curRayHits = Physics::RaycastAll(origin, direction, Physics::Infinity, detectableLayers);
    // A negative limit becomes 0 here; converted directly to an unsigned size it would turn into a
    // huge one.
    const std::size_t room = static_cast<std::size_t>(std::max(0, maxMultipleObjects));
    if (curRayHits.size() > room) curRayHits.resize(room);
    curRayHitList.clear();
    if (curRayHits.empty()) {
        // The set is emptied before exits are sent, so a handler that reads or changes it cannot
        // disturb this loop.
        std::vector<Ref<Entity>> leaving = std::move(curHoveredObjects);
        curHoveredObjects.clear();
        for (const Ref<Entity>& r : leaving) {
            if (Entity* e = r.Get()) SendExit(*e);
        }
        return;
    }
    for (const RaycastHit& hit : curRayHits) {
        Entity* e = hit.entity;
        if (!e) continue;
        curRayHitList.emplace_back(e);
        // Also stops a second enter when the ray hits two colliders of one entity.
        if (!Contains(curHoveredObjects, e)) {
            Ref<Entity> ref = e;
            SendEnter(*e);
            // An entity destroyed by its own enter handler is not remembered.
            if (ref.Get()) curHoveredObjects.push_back(ref);
        }
    }
    // Here exits follow enters, the reverse of single mode. The index advances only past kept
    // entries, because erasing slides the next one into place: with A, B hovered and only B hit, A
    // is erased at 0 and B is then tested at 0.
    for (std::size_t i = 0; i < curHoveredObjects.size();) {
        Entity* e = curHoveredObjects[i].Get();
        if (e && Contains(curRayHitList, e)) {
            ++i;
            continue;
        }
        // Erased before the exit call, so the handler sees a set without this entity; one already
        // destroyed is dropped silently.
        curHoveredObjects.erase(curHoveredObjects.begin() + static_cast<std::ptrdiff_t>(i));
        if (e) SendExit(*e);
    }
}

}  // namespace nw
