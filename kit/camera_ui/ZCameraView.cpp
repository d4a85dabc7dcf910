/*
 * Matches a view rectangle to the main camera's frame, or the reverse by handing the view to that
 * camera's ZCamera.
 */
#include "kit/camera_ui/ZCameraView.h"

#include <cmath>

#include "kit/camera_ui/ZCamera.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace nw {

void ZCameraView::AlignWithMainCamera() {
    Camera* cam = Camera::GetMain();
    if (!cam) return;
    const Transform& camTransform = cam->GetTransform();
    const Vector3 forward = camTransform.GetForward();
    Transform& t = GetTransform();
    t.SetPosition(camTransform.GetPosition() + forward * distanceFromCam);
    // Faces the camera, the orientation ComputeFraming expects.
    t.SetForward(-forward);
    // At distance 5 and 60 degrees the height is 10 * tan(30°), about 5.77; aspect 1.6 makes the
    // width about 9.24.
    const float height = 2 * distanceFromCam * std::tan(cam->GetFieldOfView() * 0.017453292f / 2);
    t.SetLocalScale(Vector3(height * Camera::GetScreenAspect(), height, 1));
}

void ZCameraView::AlignCameraWithView() {
    Camera* cam = Camera::GetMain();
    if (!cam) return;
    if (ZCamera* z = cam->GetEntity().GetComponent<ZCamera>()) z->CoverViewEditor(this);
}

}  // namespace nw
