/*
 * Stacks chosen UI entities above a dimmed screen by giving them canvases with a higher sorting
 * order, and removes those canvases later. HighlightUIObjects only starts a routine; the routine
 * adds the components at the end of the frame and records them in lifts_, from which
 * ClearHighlightedList destroys them. The pointing hand is independent of this: Dehighlight does
 * not hide it, so callers use HideHand as well.
 */
#include "kit/casual/Highlighter.h"

#include "kit/motion/Yielders.h"
#include "platform/core/Entity.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRaycaster.h"
#include "platform/ui/UIRect.h"

namespace nw {

void Highlighter::Awake() {
    if (Instance && Instance.Get() != this) return;
    Instance = this;
}

void Highlighter::Start() {
    if (Canvas* bg = bgCanvas.Get()) {
        bg->SetOverrideSorting(true);
        bg->SetSortingOrder(highlightLayerOrder);
    }
    if (Canvas* hand = pointingCanvas.Get()) {
        hand->SetOverrideSorting(true);
        // With the default order of 10, the background sorts at 10, lifted entities at 11 and the
        // hand at 12.
        hand->SetSortingOrder(highlightLayerOrder + 2);
    }
    if (UIElement* bg = bgUIE.Get()) bgHidingDuration = bg->GetTotalHidingTime();
}

void Highlighter::HighlightUIObjects(const std::vector<Ref<Entity>>& entities) {
    StartRoutine(C_Highlight(entities), "C_Highlight");
}

// The list is taken by value because the routine goes on after HighlightUIObjects has returned; a
// reference could dangle after the co_await.
Routine Highlighter::C_Highlight(std::vector<Ref<Entity>> entities) {
    co_await Yielders::EndOfFrame();
    for (const Ref<Entity>& ref : entities) {
        Entity* entity = ref.Get();
        if (!entity) continue;
        Lift lift;
        Canvas* canvas = entity->AddComponent<Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(highlightLayerOrder + 1);
        lift.canvas = canvas;
        lift.raycaster = entity->AddComponent<UIRaycaster>();
        lifts_.push_back(lift);
    }
    // The list is appended whole, dead references included, while lifts_ got entries for the
    // living entities only.
    highlightedUIObjects.insert(highlightedUIObjects.end(), entities.begin(), entities.end());
    if (UIElement* bg = bgUIE.Get()) bg->Show();
    std::string lifted;
    for (const Ref<Entity>& ref : entities) {
        if (const Entity* entity = ref.Get())
            lifted += (lifted.empty() ? "" : ", ") + entity->GetPath();
    }
    Trace::Emit(trace_events::Highlighted, {{"entities", lifted}});
}

void Highlighter::Dehighlight() {
    if (UIElement* bg = bgUIE.Get()) bg->Hide();
    Trace::Emit(trace_events::Dehighlighted);
    ClearHighlightedList();
}

void Highlighter::ClearHighlightedList() {
    for (Lift& lift : lifts_) {
        // Both references are tested because a lifted entity may have been destroyed in the
        // meantime.
        if (UIRaycaster* raycaster = lift.raycaster.Get()) Destroy(raycaster);
        if (Canvas* canvas = lift.canvas.Get()) Destroy(canvas);
    }
    lifts_.clear();
    highlightedUIObjects.clear();
}

void Highlighter::ShowHand(UIRect* target) {
    if (!target) return;
    ShowHand(target->GetTransform().GetPosition());
}

void Highlighter::ShowHand(const Vector3& position) {
    UIElement* hand = pointingHandUIE.Get();
    if (!hand) return;
    hand->GetTransform().SetPosition(position);
    hand->Show();
}

void Highlighter::HideHand() {
    if (UIElement* hand = pointingHandUIE.Get()) hand->Hide();
}

}  // namespace nw
