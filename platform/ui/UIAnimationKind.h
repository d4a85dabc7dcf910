#pragma once
// How a show/hide element appears and disappears.

namespace nw {

// Fade: its graphics' alpha goes 0..1. Scale: its entity's scale goes 0..its shown scale.
// Slide: it moves in from its shown position plus the element's slideOffset.
enum class UIAnimationKind { Fade, Scale, Slide };

}  // namespace nw
