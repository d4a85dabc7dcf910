#pragma once
// The engine's clocks. Game time and frame time are scaled by the time scale; unscaled
// values are not. During physics steps GetTime and GetDeltaTime report the fixed clock.

#include <cstdint>

namespace nw {

class Time {
public:
    // Game time of this frame's start (the fixed clock during physics steps).
    static float GetTime();
    // Scaled duration of this frame (the fixed step during physics steps).
    static float GetDeltaTime();
    static float GetUnscaledTime();
    static float GetUnscaledDeltaTime();
    static float GetFixedDeltaTime();
    static float GetFixedTime();
    static float GetTimeScale();
    // Scales game time; negative values are refused and clamped to 0.
    static void SetTimeScale(float scale);
    // Frames begun since start, from 1 in the first frame.
    static std::uint64_t GetFrameCount();
    static bool IsInFixedStep();
    // Game time in double precision, for deadlines.
    static double GetTimeExact();
    static double GetUnscaledTimeExact();
};

}  // namespace nw
