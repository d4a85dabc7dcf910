/*
 * Converts between anchored fields, local transform positions and screen pixels, using a Frame to
 * describe the space a parent offers its children. Queries climb the parents to build that frame,
 * while a layout pass hands it down from rect to rect. Setters change a field and run a layout
 * pass at once. A direct transform move is noticed by comparing the local position with the last
 * one written, and is then taken over into the anchored position. Parent links and child lists are
 * looked up again when the structure version changes.
 */
#include "platform/ui/UIRect.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

namespace nw {

namespace {
Vector2 ScreenSize() {
    return {static_cast<float>(Screen::GetWidth()), static_cast<float>(Screen::GetHeight())};
}
}  // namespace

UIRect::Frame UIRect::ScreenFrame() {
    // Roots are laid out on the screen itself, origin at its lower-left corner.
    Frame f;
    f.size = ScreenSize();
    return f;
}

UIRect::Frame UIRect::CanvasFrame(const Canvas& canvas) {
    Frame f;
    const float s = canvas.GetScaleFactor();
    const Vector2 screen = ScreenSize();
    // Position and pivot both name the middle of the screen. At scale 2 on a 1920 by 1080 screen,
    // the pivot is at pixel (960, 540) and the size is 960 by 540 units.
    f.pivotPx = screen * 0.5f;
    f.pixelScale = Vector2(s, s);
    f.size = screen / s;
    f.pivot = Vector2(0.5f);
    return f;
}

UIRect::Frame UIRect::PlainFrame(const Entity& entity) {
    // A plain entity in between: a zero-size parent rect at its position.
    Frame f;
    const Transform& t = entity.GetTransform();
    f.pivotPx = Vector2(t.GetPosition());
    f.pixelScale = Vector2(t.GetLossyScale());
    // The size stays zero, so a child's anchors and this pivot add nothing: the child is offset
    // from the entity's position by its anchored position alone.
    f.pivot = Vector2(0.5f);
    return f;
}

const UIRect::Links& UIRect::GetLinks() const {
    if (links_.version != Entity::GetStructureVersion()) {
        // Starting from empty links drops pointers that belong to the old structure, since the
        // code below sets only those that apply now.
        links_ = Links{};
        links_.version = Entity::GetStructureVersion();
        const Entity& entity = GetEntity();
        if (const Canvas* own = entity.GetComponent<Canvas>(); own && !own->IsNested()) {
            links_.rootCanvas = own;
        }
        if (const Entity* parent = entity.GetParent()) {
            if (const Canvas* c = parent->GetComponent<Canvas>(); c && !c->IsNested()) {
                links_.parentCanvas = c;
            } else {
                // A nested canvas also ends up here: its children are laid out in its UIRect, not
                // in a whole-screen frame.
                links_.parentRect = parent->GetComponent<UIRect>();
            }
        }
    }
    return links_;
}

bool UIRect::IsCanvasRoot() const {
    return GetLinks().rootCanvas != nullptr;
}

UIRect::Frame UIRect::GetParentFrame() const {
    return GetParentFrame(GetLinks());
}

UIRect::Frame UIRect::GetParentFrame(const Links& links) const {
    const Entity* parent = GetEntity().GetParent();
    if (!parent) return ScreenFrame();
    if (links.parentCanvas) return CanvasFrame(*links.parentCanvas);
    if (links.parentRect) return links.parentRect->GetFrame();
    return PlainFrame(*parent);
}

// The result is measured from the parent's pivot. For a parent 400 wide with pivot 0.5, the left
// edge is -200; anchors 0.25..0.75 and an own pivot of 0 give the fraction 0.25, so the reference
// is -100.
Vector2 UIRect::GetAnchorReference(const Frame& parent) const {
    const Vector2 parentMin = -parent.pivot * parent.size;
    const Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentMin + anchor * parent.size;
}

Vector2 UIRect::GetEffectiveAnchoredPosition(const Frame& parent) const {
    if (written_) {
        const Vector2 local(GetEntity().GetTransform().GetLocalPosition());
        // The transform was moved since the last write, so the offset is worked back from it: with
        // the reference at -100, a local x of -70 reads as 30.
        if (local != writtenLocal_) return local - GetAnchorReference(parent);
    }
    return anchoredPosition;
}

UIRect::Frame UIRect::GetFrame() const {
    const Links& links = GetLinks();
    if (links.rootCanvas) return CanvasFrame(*links.rootCanvas);
    return GetFrameIn(GetParentFrame(links));
}

UIRect::Frame UIRect::GetFrameIn(const Frame& parent) const {
    Frame f;
    // Anchors 0.25..0.75 in a parent 400 wide span 200, so a sizeDelta of 20 makes the rect 220
    // wide. With equal anchors the span is 0 and sizeDelta is the size.
    f.size = (anchorMax - anchorMin) * parent.size + sizeDelta;
    f.pivot = pivot;
    const Vector2 local = GetAnchorReference(parent) + GetEffectiveAnchoredPosition(parent);
    f.pivotPx = parent.pivotPx + local * parent.pixelScale;
    // The rect's own scale affects its size and its children, but not its pivot, which is placed
    // with the parent's scale above.
    f.pixelScale = parent.pixelScale * Vector2(GetEntity().GetTransform().GetLocalScale());
    return f;
}

Vector2 UIRect::GetAnchoredPosition() const {
    if (IsCanvasRoot()) return anchoredPosition;
    return GetEffectiveAnchoredPosition(GetParentFrame());
}

Vector2 UIRect::GetSize() const {
    return GetFrame().size;
}

Rect2D UIRect::GetRect() const {
    const Frame f = GetFrame();
    const Vector2 min = -f.pivot * f.size;
    return {min.x, min.y, f.size.x, f.size.y};
}

Rect2D UIRect::GetScreenRect() const {
    const Frame f = GetFrame();
    const Vector2 sizePx = f.size * f.pixelScale;
    const Vector2 min = f.pivotPx - f.pivot * sizePx;
    return {min.x, min.y, sizePx.x, sizePx.y};
}

bool UIRect::ContainsScreenPoint(const Vector2& p) const {
    return GetScreenRect().Contains(p);
}

Vector2 UIRect::GetScreenPosition() const {
    return GetFrame().pivotPx;
}

Vector2 UIRect::GetScreenCenter() const {
    return GetScreenRect().GetCenter();
}

Vector2 UIRect::GetPixelScale() const {
    return GetFrame().pixelScale;
}

UIRect* UIRect::GetParentRect() const {
    Entity* parent = GetEntity().GetParent();
    return parent ? parent->GetComponent<UIRect>() : nullptr;
}

void UIRect::SetScreenPosition(const Vector2& p) {
    if (IsCanvasRoot()) return;
    const Frame parent = GetParentFrame();
    // The conversion below divides by this scale, so under a parent scaled to nothing the rect
    // stays where it is.
    if (std::abs(parent.pixelScale.x) < 1e-12f || std::abs(parent.pixelScale.y) < 1e-12f) return;
    const Vector2 local = (p - parent.pivotPx) / parent.pixelScale;
    SetAnchoredPosition(local - GetAnchorReference(parent));
}

void UIRect::WriteTransform(const Frame& parent, bool followTransform) {
    // Must come before the local position is computed, or the write below would undo a direct
    // move.
    if (followTransform) anchoredPosition = GetEffectiveAnchoredPosition(parent);
    const Vector2 local = GetAnchorReference(parent) + anchoredPosition;
    Transform& t = GetTransform();
    const Vector3 current = t.GetLocalPosition();
    if (current.x != local.x || current.y != local.y) {
        t.SetLocalPosition(Vector3(local, current.z));
    }
    // Read back from the transform, so the next comparison is made with the value it really holds.
    writtenLocal_ = Vector2(t.GetLocalPosition());
    written_ = true;
}

void UIRect::ApplyLayout() {
    ++fieldChanges_;
    if (IsCanvasRoot()) {
        // The empty frame is never read, because LayOutIn uses the canvas's own frame for a root
        // canvas.
        LayOutIn(Frame{});
        return;
    }
    // World positions below the canvas are only pixels while the canvas entity matches the
    // screen; a canvas field changed directly is caught up here.
    if (Canvas* canvas = Canvas::FindFor(GetEntity())) canvas->Refresh();
    LayOutIn(GetParentFrame());
}

const std::vector<UIRect*>& UIRect::GetChildRects() {
    if (shapeVersion_ != Entity::GetStructureVersion()) {
        shapeVersion_ = Entity::GetStructureVersion();
        childRects_.clear();
        for (Transform* child : GetTransform().GetChildren()) {
            if (UIRect* r = child->GetEntity().GetComponent<UIRect>()) childRects_.push_back(r);
        }
    }
    return childRects_;
}

void UIRect::ApplyLayoutBelow(const Canvas& canvas) {
    const Entity& root = canvas.GetEntity();
    // This pass leaves fieldChanges_ alone, so it does not count as a field change itself.
    const Frame frame = CanvasFrame(canvas);
    for (Transform* child : root.GetTransform().GetChildren()) {
        if (UIRect* r = child->GetEntity().GetComponent<UIRect>()) r->LayOutIn(frame);
    }
}

void UIRect::LayOutIn(const Frame& parent) {
    const std::vector<UIRect*>& children = GetChildRects();
    // A later move of this transform must bring the next pass back.
    GetTransform().SetWatched(true);
    Frame own;
    if (const Canvas* canvas = GetLinks().rootCanvas) {
        own = CanvasFrame(*canvas);
    } else {
        // A canvas root skips this write, so layout leaves its transform's position alone.
        WriteTransform(parent, true);
        own = GetFrameIn(parent);
    }
    for (UIRect* r : children) r->LayOutIn(own);
}

// Each setter first takes a pending direct move into the anchored position, so changing
// the size of a rect that was moved by its transform does not snap it back.
void UIRect::SetAnchorMin(const Vector2& v) {
    SetAnchors(v, anchorMax);
}

void UIRect::SetAnchorMax(const Vector2& v) {
    SetAnchors(anchorMin, v);
}

void UIRect::SetAnchors(const Vector2& min, const Vector2& max) {
    // Has to be read before the anchors change, because a pending move is measured against the old
    // anchor reference.
    anchoredPosition = GetAnchoredPosition();
    anchorMin = min;
    anchorMax = max;
    // From here the fields win over the transform; otherwise a move already taken over would be
    // measured again, against the new anchors.
    written_ = false;
    ApplyLayout();
}

void UIRect::SetPivot(const Vector2& v) {
    anchoredPosition = GetAnchoredPosition();
    pivot = v;
    written_ = false;
    ApplyLayout();
}

void UIRect::SetSizeDelta(const Vector2& v) {
    anchoredPosition = GetAnchoredPosition();
    sizeDelta = v;
    written_ = false;
    ApplyLayout();
}

void UIRect::SetSize(const Vector2& size) {
    // The anchored span does not change, so size and sizeDelta differ by a constant: going from
    // 220 to 250 turns a sizeDelta of 20 into 50.
    SetSizeDelta(sizeDelta + (size - GetSize()));
}

void UIRect::SetAnchoredPosition(const Vector2& v) {
    // Replaces the position outright, so a pending direct move is dropped rather than taken over.
    anchoredPosition = v;
    written_ = false;
    ApplyLayout();
}

void UIRect::Awake() {
    // On waking, the fields decide the place, and the x and y the transform had until then are
    // overwritten.
    written_ = false;
    ApplyLayout();
}

}  // namespace nw
