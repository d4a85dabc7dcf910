#pragma once
// Runs the UI each frame, right after the input subsystem (add it after InputSubsystem):
// lays out the active canvases (safe areas, layout groups, rect transforms), hit-tests the
// pointer against their raycast targets, and delivers presses, releases, clicks and scroll
// drags, with begin-drag and end-drag call-backs to the components of the dragged scroll
// view. While it lives it answers UiHooks: the "@NAME" targets of input scripts and the
// over-UI test of a press.
//
// Hit order: canvases by sorting order (higher on top; equal orders by the order they were
// enabled, later on top), and inside a canvas later in the hierarchy (children after their
// parent, later siblings after earlier ones) on top. A raycast target is an active, enabled
// Graphic with raycastTarget set and a UIRect, on an active canvas, not below a show/hide
// element that is hidden or hiding. Nested canvases count as part of their parent canvas,
// except those that override sorting: they are layers of their own, hit at their own order
// while they carry a UIRaycaster.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DragEventData.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"

namespace nw {

class Canvas;
class Entity;
class LayoutGroup;
class SafeArea;

class UISubsystem final : public Subsystem {
public:
    // Pointer travel in pixels after which a press on a scroll view becomes a drag.
    static constexpr float kDragThreshold = 10;

    // Becomes the current UI subsystem and installs the UiHooks answers.
    UISubsystem();
    ~UISubsystem() override;
    UISubsystem(const UISubsystem&) = delete;
    UISubsystem& operator=(const UISubsystem&) = delete;

    // The most recently created UI subsystem still alive, or nullptr.
    static UISubsystem* GetCurrent();

    // Frame step 1, after input: layout, hit test, buttons and scroll views.
    void OnFrameBegin() override;
    // Lays out every active canvas now.
    void RefreshLayout();

    // Raycast targets under the screen point, topmost first.
    std::vector<Graphic*> RaycastAll(const Vector2& screenPoint) const;
    // The topmost raycast target under the screen point, or nullptr.
    Graphic* Raycast(const Vector2& screenPoint) const;
    // True when a raycast target lies under the screen point.
    bool IsOverUI(const Vector2& screenPoint) const;
    // The pointer, as read this frame, is over a raycast target (false while a touch pointer
    // is up).
    bool IsPointerOverRaycastTarget() const { return pointerOverUi_; }
    // The topmost raycast target under the pointer this frame, or nullptr.
    Graphic* GetHoveredGraphic() const { return hovered_.Get(); }
    // The button the pointer is holding, or nullptr.
    Button* GetPressedButton() const { return pressed_.Get(); }
    // Screen-pixel centre of the first active UIRect whose entity is named name, searching
    // the active scene and then the persistent entities, each in hierarchy order.
    std::optional<Vector2> FindRectCenter(const std::string& name) const;
    // The button a press on graphic goes to: the nearest active, enabled Button on its
    // entity or above it, or nullptr.
    static Button* FindButtonFor(const Graphic& graphic);

private:
    void UpdatePointer();
    // Calls OnBeginDrag (begin) or OnEndDrag on the active, enabled components of the scroll
    // view's entity that implement it, in component order.
    static void SendDragEvent(ScrollRect& scroll, const DragEventData& data, bool begin);
    // Raycast targets of every active canvas, bottom first.
    std::vector<Graphic*> CollectTargets() const;

    // The entities below each screen canvas that carry a safe area or a layout group, in
    // depth-first order, kept while the scenes' structure is unchanged.
    struct ArrangeNode {
        Entity* entity;
        SafeArea* safeArea;
        LayoutGroup* group;
    };
    // What a canvas's rect pass reads besides the rects' own fields and transforms, which the
    // change counters stand for. Equal stamps mean the pass would write nothing new.
    struct LayoutStamp {
        std::uint64_t structure = 0;
        std::uint64_t watchedChanges = 0;
        std::uint64_t fieldChanges = 0;
        int screenWidth = 0;
        int screenHeight = 0;
        float scaleFactor = 0;
        bool operator==(const LayoutStamp&) const = default;
    };
    static LayoutStamp CurrentStamp(const Canvas& canvas);
    struct CanvasTree {
        Canvas* canvas;
        std::vector<ArrangeNode> nodes;
        // The stamp right after the canvas's last rect pass, if it had one.
        std::optional<LayoutStamp> laidOut;
        // The stamp after the canvas's last frame, if that left it settled: while the stamp
        // holds, a frame of it (placing, arranging, laying out) would change nothing.
        std::optional<LayoutStamp> settled;
    };
    void RefreshTrees(const std::vector<Canvas*>& canvases);
    // What decides the screen canvases, their trees and the stamps besides the scale factors.
    struct FrameKey {
        std::uint64_t activeCanvases = 0;
        std::uint64_t structure = 0;
        std::uint64_t watchedChanges = 0;
        std::uint64_t fieldChanges = 0;
        int screenWidth = 0;
        int screenHeight = 0;
        bool operator==(const FrameKey&) const = default;
    };
    static FrameKey CurrentFrameKey();
    // True when every screen canvas is still settled, so that a layout pass would do nothing.
    bool AllStillSettled() const;
    std::vector<CanvasTree> trees_;
    // The frame key after the last pass that left every screen canvas settled, if the last
    // one did.
    std::optional<FrameKey> allSettledAt_;
    std::vector<Canvas*> canvases_;  // the screen canvases, as of canvasesVersion_
    std::pair<std::uint64_t, std::uint64_t> canvasesVersion_{~0ull, ~0ull};
    std::uint64_t treesVersion_ = 0;

    Ref<Graphic> hovered_;
    bool pointerOverUi_ = false;
    Ref<Button> pressed_;
    Ref<ScrollRect> scroll_;
    Vector2 pressPosition_{0};
    Vector2 lastPosition_{0};
    bool dragging_ = false;
    UISubsystem* previous_ = nullptr;
};

}  // namespace nw
