#pragma once
// Moves its UI rect onto one of several place-holder rects with a rect tween; a new move
// terminates the last one where it stands and starts from there.

#include <memory>
#include <vector>

#include "kit/motion/EasingType.h"
#include "kit/motion/ZTweenRect.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class UIRect;

class RectToRect : public Component {
public:
    // The places.
    std::vector<Ref<UIRect>> rectsPlaces;
    // Easing of each move.
    EasingType easingType;
    // Seconds of a move.
    float duration = 1;
    // Its own UI rect, set when the component is created.
    Ref<UIRect> myRT;
    // Flipped by every GoToRect; read by nothing.
    bool atA = true;
    // The last tween started.
    std::shared_ptr<ZTweenRect> myTween;

    // Terminates myTween, then tweens myRT onto rectsPlaces[rectIndex] over duration (or
    // customDuration) with easingType and flips atA. An index outside the places is logged
    // and changes nothing.
    void GoToRect(int rectIndex);
    void GoToRect(int rectIndex, float customDuration);

    // Takes its UI rect and gathers its anchors in the parent's centre, so that a tween of
    // its size delta is a tween of its size.
    void Awake() override;
};

}  // namespace nw
