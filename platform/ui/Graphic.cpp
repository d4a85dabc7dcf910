/*
 * Derives a graphic's drawn colour from its ancestors, recomputed on each call.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Entity.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRect.h"

namespace nw {

Color Graphic::GetDrawColor() const {
    Color c = color;
    for (const Entity* e = &GetEntity(); e; e = e->GetParent()) {
        // Fades multiply: alpha 1 under two elements at 0.5 draws at 0.25.
        for (const UIElement* el : e->GetComponents<UIElement>()) c.a *= el->GetAlpha();
    }
    return c;
}

UIRect* Graphic::GetRect() const {
    return GetEntity().GetComponent<UIRect>();
}

}  // namespace nw
