#pragma once
// How an animation behaves past its end; the values are stored in level data.

#include <cstdint>

namespace nw {

// Once and Clamp stop at the end, Loop starts over, PingPong plays back and forth,
// ClampForever holds the last pose. Default leaves the choice to the player of the animation.
enum class WrapMode : std::int32_t {
    Default = 0,
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

}  // namespace nw
