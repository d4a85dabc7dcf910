#pragma once
// One state of an animation controller: a named motion of a given length.

#include <string>

namespace nw {

struct AnimatorState {
    // Unique within the controller ("Any" is reserved).
    std::string name;
    // Seconds one pass of the motion takes at speed 1 (values <= 0 are refused by Prepare).
    float length = 1;
    // Looping motions run on; others hold their last pose at normalized time 1.
    bool loop = false;
    // Playback rate of the state.
    float speed = 1;
    // Float parameter multiplied into the rate; empty for none.
    std::string speedParameter;
    // Name of the procedural pose a renderer shows for this state ("run", "open", ...).
    std::string pose;
};

}  // namespace nw
