#pragma once
// The phase of a touch in the current frame.

namespace nw {

// Began: went down this frame; Moved/Stationary: held, with or without movement since the
// last frame; Ended: went up this frame; Canceled: no such touch.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

}  // namespace nw
