#pragma once
// A screen-space overlay canvas: the root of a UI tree. It covers the whole screen; its
// entity is placed at the screen centre with a uniform scale of the scale factor, so world
// positions below it are screen pixels. Canvases are expected on root entities.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/CanvasRenderMode.h"
#include "platform/ui/CanvasScaleMode.h"
#include "platform/ui/Rect2D.h"

namespace nw {

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    // Canvases with a higher order are drawn, and hit, on top.
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // Pixels per canvas unit in ConstantPixelSize mode.
    float scaleFactor = 1;
    // Design resolution in ScaleWithScreenSize mode.
    Vector2 referenceResolution{1080, 1920};
    // 0 matches the width, 1 the height, between them a logarithmic blend.
    float matchWidthOrHeight = 0;

    // Setters that also move the entity to match at once (field changes made directly
    // reach the transform in the UI subsystem's next layout pass).
    void SetScaleMode(CanvasScaleMode mode);
    void SetScaleFactor(float factor);
    void SetReferenceResolution(const Vector2& resolution);
    void SetMatchWidthOrHeight(float match);
    void SetSortingOrder(int order) { sortingOrder = order; }

    // Pixels per canvas unit for the current screen size (always > 0).
    float GetScaleFactor() const;
    // The canvas size in canvas units (the screen size divided by the scale factor).
    Vector2 GetSize() const;
    // The whole screen in pixels.
    Rect2D GetScreenRect() const;
    // Places the entity at the screen centre with the current scale factor.
    void Refresh();

    // Active and enabled canvases, in the order they were enabled.
    static std::vector<Canvas*> GetActiveCanvases();
    // The canvas on entity or on its nearest ancestor, or nullptr.
    static Canvas* FindFor(const Entity& entity);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace nw
