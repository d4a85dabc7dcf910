#include "platform/ui/UISubsystem.h"

#include <algorithm>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/UiHooks.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRaycaster.h"
#include "platform/ui/UIRect.h"

namespace nw {

namespace {

UISubsystem* g_current = nullptr;

bool BlocksPointer(const Entity& e) {
    for (const UIElement* el : e.GetComponents<UIElement>()) {
        if (!el->IsVisible()) return true;
    }
    return false;
}

// True when a hidden show/hide element above entity keeps the pointer off it.
bool BlockedFromAbove(const Entity& entity) {
    for (const Entity* e = entity.GetParent(); e; e = e->GetParent()) {
        if (BlocksPointer(*e)) return true;
    }
    return false;
}

void CollectFrom(const Entity& e, bool blocked, bool layerRoot, std::vector<Graphic*>& out) {
    if (!e.IsActiveSelf()) return;
    // A nested canvas with its own sorting is collected as a layer of its own.
    if (!layerRoot && Canvas::StartsOwnLayer(e)) return;
    blocked = blocked || BlocksPointer(e);
    if (!blocked) {
        for (Graphic* g : e.GetComponents<Graphic>()) {
            if (g->IsEnabled() && g->raycastTarget && g->GetRect()) out.push_back(g);
        }
    }
    for (const Transform* child : e.GetTransform().GetChildren()) {
        CollectFrom(child->GetEntity(), blocked, false, out);
    }
}

const UIRect* FindNamedRect(const Entity& e, const std::string& name) {
    if (!e.IsActiveInHierarchy()) return nullptr;
    if (e.GetName() == name) {
        const UIRect* r = e.GetComponent<UIRect>();
        if (r && r->IsActiveAndEnabled()) return r;
    }
    for (const Transform* child : e.GetTransform().GetChildren()) {
        if (const UIRect* r = FindNamedRect(child->GetEntity(), name)) return r;
    }
    return nullptr;
}

}  // namespace

UISubsystem::UISubsystem() {
    previous_ = g_current;
    g_current = this;
    UiHooks::SetNameResolver([this](const std::string& name) { return FindRectCenter(name); });
    UiHooks::SetHitTest([this](const Vector2& p) { return IsOverUI(p); });
}

UISubsystem::~UISubsystem() {
    if (g_current == this) g_current = previous_;
    UiHooks::SetNameResolver({});
    UiHooks::SetHitTest({});
    if (UISubsystem* s = g_current) {
        UiHooks::SetNameResolver([s](const std::string& name) { return s->FindRectCenter(name); });
        UiHooks::SetHitTest([s](const Vector2& p) { return s->IsOverUI(p); });
    }
}

UISubsystem* UISubsystem::GetCurrent() {
    return g_current;
}

void UISubsystem::OnFrameBegin() {
    RefreshLayout();
    UpdatePointer();
}

void UISubsystem::RefreshTrees(const std::vector<Canvas*>& canvases) {
    bool same = treesVersion_ == Entity::GetStructureVersion() && trees_.size() == canvases.size();
    for (std::size_t i = 0; same && i < canvases.size(); ++i) {
        same = trees_[i].canvas == canvases[i];
    }
    if (same) return;
    treesVersion_ = Entity::GetStructureVersion();
    trees_.clear();
    for (Canvas* canvas : canvases) {
        CanvasTree& tree = trees_.emplace_back();
        tree.canvas = canvas;
        const auto add = [&tree](const auto& self, Entity& e) -> void {
            SafeArea* safeArea = e.GetComponent<SafeArea>();
            LayoutGroup* group = e.GetComponent<LayoutGroup>();
            if (safeArea || group) tree.nodes.push_back({&e, safeArea, group});
            for (Transform* child : e.GetTransform().GetChildren()) self(self, child->GetEntity());
        };
        add(add, canvas->GetEntity());
    }
}

void UISubsystem::RefreshLayout() {
    if (AllStillSettled()) return;
    // The screen canvases change only when a canvas is enabled or disabled or the scenes'
    // structure moves (which decides nesting).
    std::vector<Canvas*>& canvases = canvases_;
    const std::pair<std::uint64_t, std::uint64_t> version{Canvas::GetActiveVersion(),
                                                          Entity::GetStructureVersion()};
    if (version != canvasesVersion_) {
        canvasesVersion_ = version;
        canvases.clear();
        for (Canvas* c : Canvas::GetActiveCanvases()) {
            if (!c->IsNested()) canvases.push_back(c);
        }
    }
    RefreshTrees(canvases);
    for (std::size_t t = 0; t < canvases.size(); ++t) {
        Canvas* canvas = canvases[t];
        // A settled canvas (see below) whose stamp holds would do nothing this frame.
        std::optional<LayoutStamp>& settled = trees_[t].settled;
        if (settled && *settled == CurrentStamp(*canvas)) continue;
        canvas->Refresh();
        // Safe areas and layout groups of the active entities, parents before children. The
        // canvas is active, so an entity below it is active when it and its parents up to the
        // canvas are.
        for (const ArrangeNode& node : trees_[t].nodes) {
            if (!node.entity->IsActiveInHierarchy()) continue;
            if (node.safeArea && node.safeArea->IsEnabled()) node.safeArea->ApplyIfChanged();
            if (node.group && node.group->IsEnabled()) node.group->Arrange();
        }
        // Rects below plain entities follow those entities' transforms and need no pass.
        // A pass over inputs that have not changed since the last one writes nothing, so
        // it is skipped; after a pass its own writes are part of the stamp.
        std::optional<LayoutStamp>& laidOut = trees_[t].laidOut;
        if (!laidOut || *laidOut != CurrentStamp(*canvas)) {
            UIRect::ApplyLayoutBelow(*canvas);
            laidOut = CurrentStamp(*canvas);
        }
        // Settled: nothing to arrange, and placed already. Its transform and those above it
        // are watched, so the stamp moves when any of them changes (and so may its world
        // placement); the stamp holds the screen size and the scale factor that placing it
        // reads.
        settled.reset();
        if (trees_[t].nodes.empty() && canvas->IsPlaced()) {
            for (Transform* p = &canvas->GetTransform(); p; p = p->GetParent()) {
                p->SetWatched(true);
            }
            settled = CurrentStamp(*canvas);
        }
    }
    // A later canvas's pass may have moved the counters past an earlier one's stamp.
    const bool allSettled = std::all_of(trees_.begin(), trees_.end(), [](const CanvasTree& t) {
        return t.settled && *t.settled == CurrentStamp(*t.canvas);
    });
    allSettledAt_.reset();
    if (allSettled) allSettledAt_ = CurrentFrameKey();
}

UISubsystem::FrameKey UISubsystem::CurrentFrameKey() {
    return {Canvas::GetActiveVersion(),
            Entity::GetStructureVersion(),
            Transform::GetWatchedChangeCount(),
            UIRect::GetFieldChangeCount(),
            Screen::GetWidth(),
            Screen::GetHeight()};
}

bool UISubsystem::AllStillSettled() const {
    // The same canvases, trees and counters as when every canvas was found settled: each
    // stamp then holds as long as its canvas's scale factor does.
    if (!allSettledAt_ || *allSettledAt_ != CurrentFrameKey()) return false;
    return std::all_of(trees_.begin(), trees_.end(), [](const CanvasTree& t) {
        return t.canvas->GetScaleFactor() == t.settled->scaleFactor;
    });
}

UISubsystem::LayoutStamp UISubsystem::CurrentStamp(const Canvas& canvas) {
    return {Entity::GetStructureVersion(), Transform::GetWatchedChangeCount(),
            UIRect::GetFieldChangeCount(), Screen::GetWidth(),
            Screen::GetHeight(),           canvas.GetScaleFactor()};
}

std::vector<Graphic*> UISubsystem::CollectTargets() const {
    std::vector<Graphic*> out;
    for (Canvas* canvas : Canvas::GetSortedLayers()) {
        const Entity& root = canvas->GetEntity();
        if (canvas->IsNested()) {
            const UIRaycaster* raycaster = root.GetComponent<UIRaycaster>();
            if (!raycaster || !raycaster->IsEnabled()) continue;
            CollectFrom(root, BlockedFromAbove(root), true, out);
        } else {
            CollectFrom(root, false, true, out);
        }
    }
    return out;
}

std::vector<Graphic*> UISubsystem::RaycastAll(const Vector2& screenPoint) const {
    std::vector<Graphic*> targets = CollectTargets();
    std::vector<Graphic*> hits;
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if ((*it)->GetRect()->ContainsScreenPoint(screenPoint)) hits.push_back(*it);
    }
    return hits;
}

Graphic* UISubsystem::Raycast(const Vector2& screenPoint) const {
    std::vector<Graphic*> targets = CollectTargets();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if ((*it)->GetRect()->ContainsScreenPoint(screenPoint)) return *it;
    }
    return nullptr;
}

bool UISubsystem::IsOverUI(const Vector2& screenPoint) const {
    return Raycast(screenPoint) != nullptr;
}

void UISubsystem::SendDragEvent(ScrollRect& scroll, const DragEventData& data, bool begin) {
    // Handlers are gathered first and checked again before each call, because a handler may
    // destroy the others (or the whole entity).
    std::vector<Ref<Component>> handlers;
    for (Component* c : scroll.GetEntity().GetComponents<Component>()) {
        bool wants = begin ? dynamic_cast<IBeginDragHandler*>(c) != nullptr
                           : dynamic_cast<IEndDragHandler*>(c) != nullptr;
        if (wants) handlers.emplace_back(c);
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (begin) {
            dynamic_cast<IBeginDragHandler*>(c)->OnBeginDrag(data);
        } else {
            dynamic_cast<IEndDragHandler*>(c)->OnEndDrag(data);
        }
    }
}

Button* UISubsystem::FindButtonFor(const Graphic& graphic) {
    for (const Entity* e = &graphic.GetEntity(); e; e = e->GetParent()) {
        for (Button* b : e->GetComponents<Button>()) {
            if (b->IsActiveAndEnabled()) return b;
        }
    }
    return nullptr;
}

void UISubsystem::UpdatePointer() {
    const Vector2 p = Input::GetPointerPosition();
    const bool held = Input::IsPointerHeld();
    const bool up = Input::GetPointerUp();
    // A touch pointer exists only while a finger is on the screen; a mouse always does.
    const bool exists = held || up || Input::GetPointerKind() == PointerKind::Mouse;
    Graphic* hit = exists ? Raycast(p) : nullptr;
    hovered_ = Ref<Graphic>(hit);
    pointerOverUi_ = hit != nullptr;
    Button* under = hit ? FindButtonFor(*hit) : nullptr;

    if (Input::GetPointerDown()) {
        if (Button* old = pressed_.Get()) old->SetPressedState(false);
        pressed_ = Ref<Button>(under && under->IsInteractable() ? under : nullptr);
        ScrollRect* scroll = hit ? hit->GetEntity().GetComponentInParent<ScrollRect>() : nullptr;
        scroll_ = Ref<ScrollRect>(scroll && scroll->IsActiveAndEnabled() ? scroll : nullptr);
        pressPosition_ = p;
        lastPosition_ = p;
        dragging_ = false;
    } else if (held || up) {
        if (ScrollRect* scroll = scroll_.Get()) {
            if (!dragging_ && glm::length(p - pressPosition_) > kDragThreshold) {
                // The drag takes over the press: the content follows the finger from here.
                dragging_ = true;
                lastPosition_ = pressPosition_;
                if (Button* b = pressed_.Get()) b->SetPressedState(false);
                pressed_.Reset();
                SendDragEvent(*scroll, DragEventData{pressPosition_, p}, true);
            }
            // A begin-drag handler may have destroyed or disabled the scroll view.
            scroll = scroll_.Get();
            if (dragging_ && scroll) scroll->ScrollBy(p - lastPosition_);
            if (dragging_ && up && scroll) {
                SendDragEvent(*scroll, DragEventData{pressPosition_, p}, false);
            }
        }
    }
    lastPosition_ = p;

    Button* pressed = pressed_.Get();
    if (pressed) pressed->SetPressedState(held && under == pressed && pressed->IsInteractable());
    if (up) {
        pressed_.Reset();
        scroll_.Reset();
        dragging_ = false;
        if (pressed && under == pressed) pressed->Click();
    }
}

std::optional<Vector2> UISubsystem::FindRectCenter(const std::string& name) const {
    Engine* engine = Engine::TryGet();
    if (!engine) return std::nullopt;
    for (Scene* scene : {&engine->GetActiveScene(), &engine->GetPersistentScene()}) {
        for (const Entity* root : scene->GetRootEntities()) {
            if (const UIRect* r = FindNamedRect(*root, name)) return r->GetScreenCenter();
        }
    }
    return std::nullopt;
}

}  // namespace nw
