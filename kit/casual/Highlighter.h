#pragma once
// The tutorial's spotlight, one per UI: dims the screen with a background element and lifts
// chosen UI entities above the dimming, and shows a pointing hand above both. The background
// is drawn at highlightLayerOrder, lifted entities at highlightLayerOrder + 1 (each gets a
// canvas of its own that overrides sorting, and a UI ray-caster so it still takes presses),
// the hand at highlightLayerOrder + 2. Lifting and dropping are written to the run trace
// ("highlighted" with the lifted entities' paths, "dehighlighted").

#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class Canvas;
class Entity;
class UIElement;
class UIRaycaster;
class UIRect;

class Highlighter : public Component {
public:
    // The first highlighter created; a later one does not replace it while it lives.
    static inline Ref<Highlighter> Instance;

    // Base sorting order of the highlight layers.
    int highlightLayerOrder = 10;
    // The dimming background and its canvas.
    Ref<UIElement> bgUIE;
    Ref<Canvas> bgCanvas;
    // The pointing hand and its canvas.
    Ref<UIElement> pointingHandUIE;
    Ref<Canvas> pointingCanvas;
    // Entities currently lifted above the background.
    std::vector<Ref<Entity>> highlightedUIObjects;
    // The background's total hiding time, read before the first frame.
    float bgHidingDuration = 0;

    // At the end of this frame lifts entities above the dimming (appending them to
    // highlightedUIObjects) and shows the background.
    void HighlightUIObjects(const std::vector<Ref<Entity>>& entities);
    // Hides the background and drops every lift (ClearHighlightedList).
    void Dehighlight();
    // Destroys the ray-caster and then the canvas each lift added, and empties the list; the
    // background stays as it is.
    void ClearHighlightedList();
    // Shows the hand at target's world position (nothing for a null target).
    void ShowHand(UIRect* target);
    // Moves the hand element to a world position and shows it.
    void ShowHand(const Vector3& position);
    void HideHand();

    // The highlighting routine started by HighlightUIObjects.
    Routine C_Highlight(std::vector<Ref<Entity>> entities);

    // Becomes Instance unless a live highlighter holds it.
    void Awake() override;
    // Gives both canvases their own sorting and reads the background's hiding time.
    void Start() override;

    // For tests, which run a fresh engine each: forgets Instance.
    static void ResetForTesting() { Instance.Reset(); }

private:
    // What one lift added to its entity, so that exactly that is taken away again.
    struct Lift {
        Ref<Canvas> canvas;
        Ref<UIRaycaster> raycaster;
    };
    std::vector<Lift> lifts_;
};

}  // namespace nw
