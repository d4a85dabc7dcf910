#pragma once
// Tells 3D objects when the pointer starts and stops hovering over them: each frame one ray
// from the main camera through the pointer, against detectableLayers, and OnZPointerEnter /
// OnZPointerExit on the first component of the hit entity implementing IZPointerEnter /
// IZPointerExit. In single mode the nearest object is hovered; in multiple mode up to
// maxMultipleObjects along the ray. Disabling it freezes the hover sets (no exits are sent).

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/RaycastHit.h"

namespace nw {

class Camera;
class Entity;

class ZPointerEventSystem3D : public Component {
public:
    // Report every object the ray passes through (up to maxMultipleObjects), not only the first.
    bool detectMultipleObjects = true;
    // Most ray hits considered per frame in multiple mode.
    int maxMultipleObjects = 2;
    // Layers the ray can hit.
    std::uint32_t detectableLayers = ~0u;
    // The scene's main camera (found before the first frame).
    Ref<Camera> cam;
    // Hovered object in single mode.
    Ref<Entity> curHoveredObject;
    // Hovered objects in multiple mode, in order of entering.
    std::vector<Ref<Entity>> curHoveredObjects;
    // This frame's hits and the entities they hit (multiple mode).
    std::vector<RaycastHit> curRayHits;
    std::vector<Ref<Entity>> curRayHitList;

    void Start() override;
    // The hover update.
    void Update() override;

private:
    void UpdateSingle(const Vector3& origin, const Vector3& direction);
    void UpdateMultiple(const Vector3& origin, const Vector3& direction);
    static void SendEnter(Entity& entity);
    static void SendExit(Entity& entity);
};

}  // namespace nw
