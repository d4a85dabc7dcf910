/*
 * Validates the requested place, ends the previous tween and starts the next, keeping the latest
 * in myTween.
 */
#include "kit/motion/RectToRect.h"

#include <string>

#include "kit/motion/ZTweenerExtentions.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/ui/UIRect.h"

namespace nw {

void RectToRect::Awake() {
    myRT = GetEntity().GetComponent<UIRect>();
    if (UIRect* rt = myRT.Get()) rt->SetAnchors(Vector2(0.5f), Vector2(0.5f));
}

void RectToRect::GoToRect(int rectIndex) {
    GoToRect(rectIndex, duration);
}

void RectToRect::GoToRect(int rectIndex, float customDuration) {
    // The cast keeps the comparison signed, and an empty list rejects index 0 too.
    if (rectIndex < 0 || rectIndex >= static_cast<int>(rectsPlaces.size())) {
        Log::Error("RectToRect on \"" + GetEntity().GetName() + "\": no place " +
                       std::to_string(rectIndex) + " (it has " +
                       std::to_string(rectsPlaces.size()) + ")",
                   this);
        return;
    }
    // Null before the first move. Ending the old tween first keeps two of them from driving the
    // same rect.
    if (myTween) myTween->Terminate();
    myTween = ZTweenAdaptRect(myRT.Get(), rectsPlaces[rectIndex].Get(), customDuration);
    myTween->SetEasingType(easingType);
    atA = !atA;
}

}  // namespace nw
