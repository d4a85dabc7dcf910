#pragma once
// A float minimum and maximum edited together in level data.

namespace nw {

// Bounds [Min, Max]; Min <= Max is not enforced.
struct FloatRange {
    float Min = 0;
    float Max = 0;

    // Both bounds 0.
    FloatRange() = default;
    // Stores the two bounds as given.
    FloatRange(float min, float max) : Min(min), Max(max) {}

    // Uniform random float from Min to Max, both ends included (engine random generator).
    float GetRandomValue() const;
    // Min <= num <= Max.
    bool IsInRange(float num) const;
    // Min + (Max - Min) * percent, not clamped.
    float Evaluate(float percent) const;
    // (actualValue - Min) / (Max - Min) clamped to 0..1; with Min == Max a value above is 1 and
    // one at or below Min is 0.
    float GetNormalizedValue(float actualValue) const;
};

}  // namespace nw
