#pragma once
// A show/hide element: a piece of UI that appears and disappears with a short animation over
// game time. Showing waits showDelay seconds and then animates for showDuration; hiding the
// same with hideDelay and hideDuration. A hidden element does not catch the pointer, and
// with disableWhenHidden its content is deactivated when the hiding ends (and reactivated
// when showing starts).

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIAnimationKind.h"

namespace nw {

class Entity;

class UIElement : public Component {
public:
    float showDuration = 0.3f;
    float showDelay = 0;
    float hideDuration = 0.3f;
    float hideDelay = 0;
    UIAnimationKind animation = UIAnimationKind::Fade;
    // Slide: where the hidden element sits relative to its shown place, in parent units.
    Vector2 slideOffset{0, -200};
    // Deactivate the content once hidden.
    bool disableWhenHidden = true;
    // Shown (or, when false, hidden at once) when the element wakes.
    bool startVisible = true;
    // Animates on real time, so it goes on while the game is paused (time scale 0).
    bool unscaledTime = false;
    // What is deactivated when hidden; none means the element's own entity.
    Ref<Entity> content;
    // Raised when a show starts (with its animation or at once), once the content is active
    // again, so that parts inside it can run their own show motion. An animated request that
    // changes nothing (showing a shown element) raises nothing; neither does a hidden start.
    GameEvent OnShowStarted;
    // Raised when a hide starts, under the same rules.
    GameEvent OnHideStarted;

    // Shows with the animation (or at once). Showing an element that is shown or showing
    // does nothing; showing one that is hiding turns it around from where it is.
    void Show();
    void Show(bool instant);
    void Hide();
    void Hide(bool instant);
    // Level-data friendly forms of Show(true) and Hide(true).
    void ShowInstant() { Show(true); }
    void HideInstant() { Hide(true); }
    // The last request: true after Show, false after Hide (also while animating).
    bool IsVisible() const;
    // An animation (or its delay) is still running.
    bool IsAnimating() const;
    // How far shown it is now: 0 hidden .. 1 shown.
    float GetShownAmount() const;
    // The alpha its graphics are multiplied by (the shown amount for Fade, else 1).
    float GetAlpha() const;
    // showDelay + showDuration.
    float GetTotalShowingTime() const { return showDelay + showDuration; }
    // hideDelay + hideDuration.
    float GetTotalHidingTime() const { return hideDelay + hideDuration; }

    void Awake() override;
    void Update() override;

private:
    // The clock the animation runs on: game time, or real time with unscaledTime.
    double GetClock() const;
    void Initialize();
    void StartAnimation(bool show, bool instant);
    // Applies scale or slide for the current shown amount, and ends a finished hide.
    void ApplyState();
    Entity& GetContent() const;

    bool initialized_ = false;
    bool visible_ = true;
    float from_ = 1;        // shown amount when the current animation started
    double startTime_ = 0;  // clock time of the request
    float delay_ = 0;
    float duration_ = 0;
    bool finished_ = true;  // the current animation has ended and been applied
    Vector3 shownScale_{1};
    Vector2 shownPosition_{0};
};

}  // namespace nw
