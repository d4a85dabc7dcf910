/*
 * Gathers a camera's matrices, position and axes into one value for a given aspect ratio.
 */
#include "platform/gfx/ViewSetup.h"

#include "platform/core/Entity.h"
#include "platform/render/Camera.h"

namespace nw {

ViewSetup ViewSetup::FromCamera(const Camera& camera, float aspect) {
    ViewSetup setup;
    const Transform& t = camera.GetEntity().GetTransform();
    setup.view = camera.GetViewMatrix();
    setup.projection = camera.GetProjectionMatrix(aspect);
    // The view is applied first, as points are multiplied on the right.
    setup.viewProjection = setup.projection * setup.view;
    setup.position = t.GetPosition();
    setup.right = t.GetRight();
    setup.up = t.GetUp();
    setup.forward = t.GetForward();
    return setup;
}

}  // namespace nw
