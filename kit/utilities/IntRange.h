#pragma once
// An integer minimum and maximum edited together in level data.

#include <cstdint>

namespace nw {

// Bounds [Min, Max]; Min <= Max is not enforced.
struct IntRange {
    std::int32_t Min = 0;
    std::int32_t Max = 0;

    // Both bounds 0.
    IntRange() = default;
    // Stores the two bounds as given.
    IntRange(std::int32_t min, std::int32_t max) : Min(min), Max(max) {}

    // Uniform random integer from Min to Max, both included; Min when Max < Min.
    std::int32_t GetRandomValue() const;
    // Min <= num <= Max.
    bool IsInRange(float num) const;
    bool IsInRange(std::int32_t num) const;
    // (Max - Min) * percent + Min, the difference taken in integers; not clamped.
    float Evaluate(float percent) const;
    // (actualValue - Min) / (Max - Min) in floats, clamped to 0..1; with Min == Max a value
    // above is 1 and one at or below Min is 0.
    float GetNormalizedValue(float actualValue) const;
};

}  // namespace nw
