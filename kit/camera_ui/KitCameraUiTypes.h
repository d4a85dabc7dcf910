#pragma once
// Registration of the kit's camera and UI widgets for level data.

namespace nw {

// Registers every type of kit/camera_ui with the type registry; later calls do nothing.
void RegisterKitCameraUiTypes();

}  // namespace nw
