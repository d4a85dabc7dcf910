/*
 * Answers clock queries from a single shared state, which also holds the flag for a running
 * physics step. While that flag is set, game time and delta time come from the fixed clock; the
 * unscaled values ignore it.
 */
#include "platform/core/Time.h"

#include "platform/core/TimeState.h"

namespace nw {

TimeState& TimeState::Get() {
    static TimeState s;
    return s;
}

float Time::GetTime() {
    const TimeState& s = TimeState::Get();
    // The clock runs in double and is narrowed only here: at 100000 seconds, neighbouring floats
    // are already about 0.008 apart.
    return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
double Time::GetTimeExact() {
    const TimeState& s = TimeState::Get();
    return s.inFixedStep ? s.fixedTime : s.time;
}
float Time::GetDeltaTime() {
    const TimeState& s = TimeState::Get();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::GetUnscaledTime() {
    return static_cast<float>(TimeState::Get().unscaledTime);
}
double Time::GetUnscaledTimeExact() {
    return TimeState::Get().unscaledTime;
}
float Time::GetUnscaledDeltaTime() {
    return TimeState::Get().unscaledDeltaTime;
}
float Time::GetFixedDeltaTime() {
    return TimeState::Get().fixedDeltaTime;
}
float Time::GetFixedTime() {
    return static_cast<float>(TimeState::Get().fixedTime);
}
float Time::GetTimeScale() {
    return TimeState::Get().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A scale of -0.5 is stored as 0.
    TimeState::Get().timeScale = scale < 0 ? 0 : scale;
}
std::uint64_t Time::GetFrameCount() {
    return TimeState::Get().frameCount;
}
bool Time::IsInFixedStep() {
    return TimeState::Get().inFixedStep;
}

}  // namespace nw
