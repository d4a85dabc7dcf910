#pragma once
// Base of the UI's visible parts (images, labels): a colour and whether the part catches
// the pointer. Hit tests use the UIRect on the same entity.

#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace nw {

class UIRect;

class Graphic : public Component {
public:
    Color color;
    // Caught by pointer hit tests (it can be pressed, and it counts as "over UI").
    bool raycastTarget = true;

    void SetColor(const Color& c) { color = c; }
    const Color& GetColor() const { return color; }
    void SetRaycastTarget(bool on) { raycastTarget = on; }
    bool IsRaycastTarget() const { return raycastTarget; }
    // The colour as drawn: its alpha multiplied by the fade of every show/hide element at or
    // above this entity.
    Color GetDrawColor() const;
    // The UIRect of this entity, or nullptr.
    UIRect* GetRect() const;
};

}  // namespace nw
