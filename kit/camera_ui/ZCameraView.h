#pragma once
// A rectangle placed in the scene for a ZCamera to frame: the unit square of the entity's
// local x-y plane scaled by its local scale (width = x scale, height = y scale), facing the
// camera along its forward axis.

#include "kit/camera_ui/CoveringType.h"
#include "kit/camera_ui/Pivot.h"
#include "platform/core/Component.h"

namespace nw {

class ZCameraView : public Component {
public:
    // How a frame covers this view.
    nw::CoveringType coveringType = nw::CoveringType::Envelope;
    // The side the frame is aligned to.
    nw::Pivot pivot = nw::Pivot::Center;
    // Distance from the main camera used by AlignWithMainCamera.
    float distanceFromCam = 5;

    // The covering type and pivot fields.
    nw::CoveringType CoveringType() const { return coveringType; }
    nw::Pivot Pivot() const { return pivot; }
    // Places, turns and scales this view so that it exactly fills the main camera's frame
    // at distanceFromCam (nothing without a main camera).
    void AlignWithMainCamera();
    // Covers this view at once with the ZCamera of the main camera (nothing without one).
    void AlignCameraWithView();
};

}  // namespace nw
