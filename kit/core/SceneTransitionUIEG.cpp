#include "kit/core/SceneTransitionUIEG.h"

#include <utility>

#include "kit/motion/Yielders.h"

namespace nw {

void SceneTransitionUIEG::Start() {
    ReadDurations();
}

void SceneTransitionUIEG::In(std::function<void()> onFinished) {
    ChangeVisibility(true, std::move(onFinished));
}

void SceneTransitionUIEG::Out(std::function<void()> onFinished) {
    ChangeVisibility(false, std::move(onFinished));
}

Routine SceneTransitionUIEG::VisibilityChanging(float waitDuration,
                                                std::function<void()> onFinished) {
    co_await Yielders::GetWaitForSeconds(waitDuration);
    if (onFinished) onFinished();
}

void SceneTransitionUIEG::ReadDurations() {
    UIElementGroup* group = myUIEG.Get();
    hideDuration = group ? group->GetTotalHidingTime() : 0;
    showDuration = group ? group->GetTotalShowingTime() : 0;
}

void SceneTransitionUIEG::ChangeVisibility(bool show, std::function<void()> onFinished) {
    // A transition registered at start-up is asked to cover the first level load before any
    // frame has run; without the group's times the load would not wait for the cover.
    if (!HasStarted()) ReadDurations();
    if (UIElementGroup* group = myUIEG.Get()) {
        if (show) {
            group->Show();
        } else {
            group->Hide();
        }
    }
    StopRoutine(visibilityEnum);
    visibilityEnum = RoutineHandle();
    // An inactive or dying transition cannot run the wait; calling back at once keeps the
    // scene manager's load from being lost.
    if (!IsActiveAndEnabled() || IsDestroying()) {
        if (onFinished) onFinished();
        return;
    }
    const float wait = show ? showDuration : hideDuration;
    visibilityEnum =
        StartRoutine(VisibilityChanging(wait, std::move(onFinished)), "VisibilityChanging");
}

}  // namespace nw
