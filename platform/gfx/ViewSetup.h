#pragma once
// The camera a frame's world is drawn from, as matrices and axes.

#include "platform/base/Math.h"

namespace nw {

class Camera;

// View and projection of one camera for one framebuffer size.
struct ViewSetup {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Matrix4 viewProjection{1.0f};
    // World-space position and axes of the camera (forward is the looking direction).
    Vector3 position{0.0f};
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    Vector3 forward{0, 0, 1};

    // The setup of camera for a framebuffer of aspect width / height.
    static ViewSetup FromCamera(const Camera& camera, float aspect);
};

}  // namespace nw
