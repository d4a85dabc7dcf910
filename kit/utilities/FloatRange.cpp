#include "kit/utilities/FloatRange.h"

#include <cmath>

#include "platform/base/Random.h"

namespace nw {

float FloatRange::GetRandomValue() const {
    return Random::Range(Min, Max);
}

bool FloatRange::IsInRange(float num) const {
    return Min <= num && num <= Max;
}

float FloatRange::Evaluate(float percent) const {
    return Min + (Max - Min) * percent;
}

float FloatRange::GetNormalizedValue(float actualValue) const {
    float v = (actualValue - Min) / (Max - Min);
    // Zero over zero (the value at Min of an empty range) counts as the start.
    if (std::isnan(v)) return 0.0f;
    if (v < 0.0f) return 0.0f;
    if (v > 1.0f) return 1.0f;
    return v;
}

}  // namespace nw
