#pragma once
// The kit's scene transition: a full-screen cover made of a show/hide element group. In shows
// the group and reports once its showing animation has had time to finish; Out hides it.
// Registered from an entity template, it survives scene loads, so Out plays over the new scene.

#include <functional>

#include "kit/core/SceneTransition.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/UIElementGroup.h"

namespace nw {

class SceneTransitionUIEG : public SceneTransition {
public:
    // The cover shown during the transition (set in the template).
    Ref<UIElementGroup> myUIEG;
    // The wait currently running, or an empty handle.
    RoutineHandle visibilityEnum;
    // The group's total hiding time in seconds; 0 until the first frame.
    float hideDuration = 0;
    // The group's total showing time in seconds; 0 until the first frame.
    float showDuration = 0;

    // Reads the group's total showing and hiding times.
    void Start() override;
    // Shows the group (animated), stops a running wait and calls onFinished (when given)
    // showDuration seconds later.
    void In(std::function<void()> onFinished) override;
    // Hides the group (animated), stops a running wait and calls onFinished (when given)
    // hideDuration seconds later.
    void Out(std::function<void()> onFinished) override;
    // Waits waitDuration seconds (a shared wait), then calls onFinished when it is set.
    Routine VisibilityChanging(float waitDuration, std::function<void()> onFinished);

private:
    // Copies the group's total times into the durations (0 without a group).
    void ReadDurations();
    // Shows or hides the cover and starts the wait that ends in onFinished.
    void ChangeVisibility(bool show, std::function<void()> onFinished);
};

}  // namespace nw
