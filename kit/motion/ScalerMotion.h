#pragma once
// Scales its entity to its normal size, to zero (keeping frozen axes) or to any scale over
// scaleDuration, with an easing clamped to 0..1 so it never overshoots.

#include "kit/motion/EasingType.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace nw {

class ScalerMotion : public Component {
public:
    // Seconds of each scaling.
    float scaleDuration = 0.25f;
    // Easing of each scaling (clamped to 0..1).
    EasingType easingType;
    // Axes that keep their normal scale when scaling to zero.
    bool freezeX = false;
    bool freezeY = false;
    bool freezeZ = false;
    // The local scale recorded before the component's first frame.
    Vector3 normalScale{1};
    // The running scaling.
    RoutineHandle scalingEnum;

    // Each first stops the running scaling, then scales to: normalScale; zero on the axes
    // that are not frozen (frozen ones keep normalScale); scale.
    void ScaleToNormal();
    void ScaleToZero();
    void Scale(const Vector3& scale);

    // Records normalScale.
    void Start() override;

private:
    Routine Scaling(Vector3 target);
};

}  // namespace nw
