/*
 * Converts the safe area from pixels to fractions of the canvas's screen rect and gives the same
 * anchors to each listed rect that is set.
 */
#include "kit/camera_ui/SafeAreaManager.h"

#include "platform/core/Entity.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace nw {

void SafeAreaManager::Awake() {
    canvas = GetEntity().GetComponent<Canvas>();
    const Canvas* c = canvas.Get();
    if (!c) return;
    float x = 0, y = 0, width = 0, height = 0;
    Screen::GetSafeArea(x, y, width, height);
    const Rect2D pixels = c->GetScreenRect();
    if (pixels.width <= 0 || pixels.height <= 0) return;
    // On a 1000 by 2000 canvas, a safe area from y 100 with height 1800 gives vertical anchors
    // 0.05 and 0.95.
    const Vector2 min(x / pixels.width, y / pixels.height);
    const Vector2 max((x + width) / pixels.width, (y + height) / pixels.height);
    for (const Ref<UIRect>& ref : safeAreaTransforms) {
        if (UIRect* rect = ref.Get()) rect->SetAnchors(min, max);
    }
}

}  // namespace nw
