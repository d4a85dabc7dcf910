#pragma once
// Registration of the motion kit's reflected types: the easing enumeration, the easing
// records with their shared parameter records, keyframe curves, the timed-routine
// component, the tween player and the motion components with their records.

namespace nw {

// Registers every type of kit/motion with the type registry; later calls do nothing.
void RegisterKitMotionTypes();

}  // namespace nw
