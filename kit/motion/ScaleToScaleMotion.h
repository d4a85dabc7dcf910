#pragma once
// A cyclic motion between two local scales (a pulse, a breathing light).

#include "kit/motion/ObjectMotion.h"
#include "platform/base/Math.h"

namespace nw {

class ScaleToScaleMotion : public ObjectMotion {
public:
    // The scales of the start and the end of a cycle.
    Vector3 scaleA{1};
    Vector3 scaleB{1};
    // The local scale recorded by Initialize.
    Vector3 normalLocalScale{1};
    // Initialize has run.
    bool initialized = false;

    // Records normalLocalScale from the current local scale.
    void Initialize();
    // Local scale = from + (to - from) * clamp(t, 0, 1), with from/to = scaleA/scaleB
    // (swapped when inverted).
    void ApplyMotion(float t, bool inverted) override;
    // Initialises if needed, then restores normalLocalScale.
    void GoToNormalState() override;

    // Initialises unless already done.
    void Awake() override;
};

}  // namespace nw
