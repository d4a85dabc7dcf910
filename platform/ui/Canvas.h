#pragma once
// A screen-space overlay canvas: the root of a UI tree. A root canvas covers the whole
// screen; its entity is placed at the screen centre with a uniform scale of the scale
// factor, so world positions below it are screen pixels.
//
// A canvas on an entity inside another canvas is nested: it keeps its entity's layout (its
// UIRect is laid out against its parent as any rect). Without overrideSorting it is simply
// part of its parent canvas; with it, it is drawn and hit-tested at its own sortingOrder
// among the root canvases, and takes pointer hits only while its entity has a UIRaycaster.

#include <cstdint>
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
    // Nested canvases only: sort by this canvas's own order instead of the parent's.
    bool overrideSorting = false;

    // Setters that also move the entity to match at once (field changes made directly
    // reach the transform in the UI subsystem's next layout pass).
    void SetScaleMode(CanvasScaleMode mode);
    void SetScaleFactor(float factor);
    void SetReferenceResolution(const Vector2& resolution);
    void SetMatchWidthOrHeight(float match);
    void SetSortingOrder(int order) { sortingOrder = order; }
    void SetOverrideSorting(bool on) { overrideSorting = on; }

    // True when the entity sits below another canvas.
    bool IsNested() const;
    // True for a root canvas and for a nested one that overrides sorting: the canvases that
    // are drawn and hit-tested as a layer of their own.
    bool IsSortingRoot() const;

    // Pixels per canvas unit for the current screen size (always > 0).
    float GetScaleFactor() const;
    // The canvas size in canvas units (the screen size divided by the scale factor).
    Vector2 GetSize() const;
    // The whole screen in pixels.
    Rect2D GetScreenRect() const;
    // Places a root canvas's entity at the screen centre with the current scale factor
    // (nested canvases are left where their layout puts them).
    void Refresh();
    // True when Refresh would change nothing.
    bool IsPlaced() const;

    // Active and enabled canvases, in the order they were enabled.
    static std::vector<Canvas*> GetActiveCanvases();
    // Grows whenever a canvas is enabled or disabled: with the scenes' structure version it
    // tells whether GetActiveCanvases and their nesting can have changed.
    static std::uint64_t GetActiveVersion() { return activeVersion_; }
    // The canvas on entity or on its nearest ancestor, or nullptr.
    static Canvas* FindFor(const Entity& entity);
    // Active sorting roots in draw and hit order, bottom first: by sortingOrder, equal
    // orders in the order they were enabled.
    static std::vector<Canvas*> GetSortedLayers();
    // True when entity carries an active, enabled nested canvas that overrides sorting, so
    // that a walk of its parent's layer must leave it out.
    static bool StartsOwnLayer(const Entity& entity);

    void OnEnable() override;
    void OnDisable() override;

private:
    // The last answers of IsNested (for a structure version) and GetScaleFactor (for its
    // inputs), asked several times a frame by the layout pass.
    struct ScaleInputs {
        int width = 0;
        int height = 0;
        CanvasScaleMode mode = CanvasScaleMode::ScaleWithScreenSize;
        float scaleFactor = 0;
        Vector2 referenceResolution{0};
        float match = 0;
        bool operator==(const ScaleInputs&) const = default;
    };
    float ComputeScaleFactor() const;
    mutable std::uint64_t nestedVersion_ = 0;
    mutable bool nested_ = false;
    mutable ScaleInputs scaleInputs_;
    mutable float scale_ = 0;
    static inline std::uint64_t activeVersion_ = 0;
};

}  // namespace nw
