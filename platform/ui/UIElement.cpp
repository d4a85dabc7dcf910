#include "platform/ui/UIElement.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/ui/UIRect.h"

namespace nw {

namespace {
// Frame times are sums of float steps; an animation counts as done a hair early rather
// than one frame late.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

Entity& UIElement::GetContent() const {
    Entity* c = content.Get();
    return c ? *c : GetEntity();
}

void UIElement::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    shownScale_ = GetTransform().GetLocalScale();
    // A clone of a hidden scale element starts at scale 0; it must still be able to appear.
    if (animation == UIAnimationKind::Scale && (shownScale_.x == 0 || shownScale_.y == 0)) {
        shownScale_ = Vector3(1);
    }
    if (UIRect* r = GetEntity().GetComponent<UIRect>()) {
        shownPosition_ = r->GetAnchoredPosition();
    } else {
        shownPosition_ = Vector2(GetTransform().GetLocalPosition());
    }
    visible_ = startVisible;
    from_ = visible_ ? 1.0f : 0.0f;
    startTime_ = GetClock();
    delay_ = 0;
    duration_ = 0;
    if (!visible_) {
        // Put the hidden look in place once; ApplyState finishes the hide at once.
        finished_ = false;
        ApplyState();
    }
}

double UIElement::GetClock() const {
    return unscaledTime ? Time::GetUnscaledTimeExact() : Time::GetTimeExact();
}

void UIElement::Awake() {
    Initialize();
}

void UIElement::Update() {
    ApplyState();
}

void UIElement::Show() {
    StartAnimation(true, false);
}
void UIElement::Show(bool instant) {
    StartAnimation(true, instant);
}
void UIElement::Hide() {
    StartAnimation(false, false);
}
void UIElement::Hide(bool instant) {
    StartAnimation(false, instant);
}

bool UIElement::IsVisible() const {
    return initialized_ ? visible_ : startVisible;
}

bool UIElement::IsAnimating() const {
    if (!initialized_) return false;
    return GetClock() - startTime_ + kTimeTolerance < delay_ + duration_;
}

float UIElement::GetShownAmount() const {
    if (!initialized_) return startVisible ? 1.0f : 0.0f;
    const float target = visible_ ? 1.0f : 0.0f;
    const double t = GetClock() - startTime_ - delay_;
    if (t + kTimeTolerance < 0) return from_;
    if (duration_ <= 0 || t + kTimeTolerance >= duration_) return target;
    const float p = std::clamp(static_cast<float>(t / duration_), 0.0f, 1.0f);
    // Ease out: fast start, gentle arrival.
    const float eased = 1.0f - (1.0f - p) * (1.0f - p);
    return from_ + (target - from_) * eased;
}

float UIElement::GetAlpha() const {
    return animation == UIAnimationKind::Fade ? GetShownAmount() : 1.0f;
}

void UIElement::StartAnimation(bool show, bool instant) {
    Initialize();
    if (show == visible_ && !instant) return;
    const float current = GetShownAmount();
    visible_ = show;
    from_ = instant ? (show ? 1.0f : 0.0f) : current;
    startTime_ = GetClock();
    delay_ = instant ? 0 : std::max(0.0f, show ? showDelay : hideDelay);
    duration_ = instant ? 0 : std::max(0.0f, show ? showDuration : hideDuration);
    finished_ = false;
    if (show) {
        Entity& c = GetContent();
        if (!c.IsActiveSelf()) c.SetActive(true);
    }
    ApplyState();
    (show ? OnShowStarted : OnHideStarted).Invoke();
}

void UIElement::ApplyState() {
    // Only a running animation drives scale and position, so the game may move a shown
    // element freely.
    if (finished_) return;
    const float v = GetShownAmount();
    if (animation == UIAnimationKind::Scale) {
        GetTransform().SetLocalScale(shownScale_ * v);
    } else if (animation == UIAnimationKind::Slide) {
        const Vector2 p = shownPosition_ + slideOffset * (1.0f - v);
        if (UIRect* r = GetEntity().GetComponent<UIRect>()) {
            r->SetAnchoredPosition(p);
        } else {
            const Vector3 local = GetTransform().GetLocalPosition();
            GetTransform().SetLocalPosition(Vector3(p, local.z));
        }
    }
    if (IsAnimating()) return;
    finished_ = true;
    if (!visible_ && disableWhenHidden) GetContent().SetActive(false);
}

}  // namespace nw
