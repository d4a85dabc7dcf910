#pragma once
// A UI rectangle laid out against its parent: the parent entity's UIRect, a canvas (the
// whole screen in canvas units), or, for a root, the screen in pixels. Anchors are
// fractions of the parent rect; the pivot is a fraction of this rect; the anchored position
// is the pivot's offset from the anchor reference point, in parent units.
//
// The entity's local position (x, y) is kept in step with these fields, so world positions
// below an overlay canvas are screen pixels. Moving the transform directly moves the rect:
// the anchored position follows the transform. Rotations are not taken into account.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Rect2D.h"

namespace nw {

class Canvas;

class UIRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    // Size minus the anchored span of the parent (the size itself for point anchors).
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{0, 0};

    // Setters keep the anchored position and update the transforms of this rect and the
    // rects below it at once.
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    // Sets the size in own units by changing sizeDelta (the anchors stay).
    void SetSize(const Vector2& size);

    // The anchored position, following a direct move of the transform.
    Vector2 GetAnchoredPosition() const;
    // Size in own units.
    Vector2 GetSize() const;
    // The rect in own units relative to the pivot (x, y = lower-left corner).
    Rect2D GetRect() const;
    // The rect in screen pixels (origin bottom-left, y up), scales included.
    Rect2D GetScreenRect() const;
    bool ContainsScreenPoint(const Vector2& p) const;
    // The pivot in screen pixels.
    Vector2 GetScreenPosition() const;
    Vector2 GetScreenCenter() const;
    // Moves the rect so that its pivot lies on the screen point p (pixels).
    void SetScreenPosition(const Vector2& p);
    // Screen pixels per own unit on each axis.
    Vector2 GetPixelScale() const;
    // The UIRect of the parent entity, or nullptr.
    UIRect* GetParentRect() const;

    // Writes the transforms of this rect and every rect below it from the fields (taking
    // a direct move of the transform into the anchored position first).
    void ApplyLayout();
    // ApplyLayout for every rect directly below the screen canvas's entity, which the caller
    // has just refreshed: the canvas's frame is worked out once for all of them.
    static void ApplyLayoutBelow(const Canvas& canvas);
    // Grows whenever a rect's fields are set through the setters above or a rect wakes;
    // with the scenes' structure version, the watched transforms' change count and the
    // canvases' frames it tells whether a layout pass would change anything.
    static std::uint64_t GetFieldChangeCount() { return fieldChanges_; }

    void Awake() override;

private:
    // How children are laid out: where their parent's pivot is on screen, pixels per
    // unit, the parent's size in its units, and its pivot.
    struct Frame {
        Vector2 pivotPx{0};
        Vector2 pixelScale{1};
        Vector2 size{0};
        Vector2 pivot{0};
    };
    static Frame ScreenFrame();
    static Frame CanvasFrame(const Canvas& canvas);
    static Frame PlainFrame(const Entity& entity);
    Frame GetFrame() const;
    // This rect's frame within parent, its parent's frame.
    Frame GetFrameIn(const Frame& parent) const;
    // Writes this rect and the rects below it, each laid out in the frame handed down by its
    // parent, so a pass costs one visit per rect.
    void LayOutIn(const Frame& parent);
    Vector2 GetAnchorReference(const Frame& parent) const;
    Vector2 GetEffectiveAnchoredPosition(const Frame& parent) const;
    // Writes the local position within parent; with followTransform a direct transform move
    // is kept.
    void WriteTransform(const Frame& parent, bool followTransform);
    bool IsCanvasRoot() const;

    // The rects of the child entities, as of the scenes' structure version shapeVersion_.
    const std::vector<UIRect*>& GetChildRects();
    std::vector<UIRect*> childRects_;
    std::uint64_t shapeVersion_ = 0;

    // The screen canvas on this entity, or the parent's screen canvas or rect, as of the
    // scenes' structure version: working out a frame climbs the parents without looking
    // their components up again.
    struct Links {
        std::uint64_t version = 0;
        const Canvas* rootCanvas = nullptr;
        const Canvas* parentCanvas = nullptr;
        const UIRect* parentRect = nullptr;
    };
    const Links& GetLinks() const;
    Frame GetParentFrame() const;
    // The parent's frame, with this rect's links already looked up.
    Frame GetParentFrame(const Links& links) const;
    mutable Links links_;

    static inline std::uint64_t fieldChanges_ = 0;

    Vector2 writtenLocal_{0};
    bool written_ = false;
};

}  // namespace nw
