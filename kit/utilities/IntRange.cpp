#include "kit/utilities/IntRange.h"

#include <cmath>
#include <limits>

#include "platform/base/Random.h"

namespace nw {

std::int32_t IntRange::GetRandomValue() const {
    // Max + 1 would overflow at the top of the int range; shift the draw down by one there.
    if (Max == std::numeric_limits<std::int32_t>::max()) {
        if (Min == std::numeric_limits<std::int32_t>::min()) return Random::Range(Min, Max);
        return Random::Range(Min - 1, Max) + 1;
    }
    return Random::Range(Min, Max + 1);
}

bool IntRange::IsInRange(float num) const {
    return static_cast<float>(Min) <= num && num <= static_cast<float>(Max);
}

bool IntRange::IsInRange(std::int32_t num) const {
    return Min <= num && num <= Max;
}

float IntRange::Evaluate(float percent) const {
    return static_cast<float>(Max - Min) * percent + static_cast<float>(Min);
}

float IntRange::GetNormalizedValue(float actualValue) const {
    float v = (actualValue - static_cast<float>(Min)) /
              (static_cast<float>(Max) - static_cast<float>(Min));
    // Zero over zero (the value at Min of an empty range) counts as the start.
    if (std::isnan(v)) return 0.0f;
    if (v < 0.0f) return 0.0f;
    if (v > 1.0f) return 1.0f;
    return v;
}

}  // namespace nw
