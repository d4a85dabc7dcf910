#pragma once
// The clocks' state, advanced by the engine's frame loop (internal to the engine).

#include <cstdint>

namespace nw {

struct TimeState {
    double time = 0;  // scaled game time at the frame's start
    double unscaledTime = 0;
    double fixedTime = 0;  // game time of the last physics step
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;

    static TimeState& Get();
    void Reset() { *this = TimeState(); }
};

}  // namespace nw
