#pragma once
// Hides a hacking panel's sign (hacked, cancelled) a while after it has been shown, so the
// sign disappears by itself once the panel has gone back to its pool.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class UIElement;

class HackingSignAutoHide : public Component {
public:
    // The sign (this entity's element when none).
    Ref<UIElement> element;
    // Seconds the sign stays fully shown before it hides.
    float visibleTime = 0.6f;

    // A sign shown again starts its time anew (its entity is inactive while it is hidden).
    void OnEnable() override { wasVisible_ = false; }
    void Update() override;

private:
    bool wasVisible_ = false;
    double shownAt_ = 0;
};

}  // namespace nw
