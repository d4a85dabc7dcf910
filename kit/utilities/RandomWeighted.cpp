#include "kit/utilities/RandomWeighted.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/base/Random.h"

namespace nw {

namespace {
const WeightedNumber* Find(const std::vector<WeightedNumber>& table, std::int32_t num) {
    auto it = std::find_if(table.begin(), table.end(),
                           [num](const WeightedNumber& w) { return w.number == num; });
    return it == table.end() ? nullptr : &*it;
}
}  // namespace

std::int32_t RandomWeighted::PickRandom(std::int32_t min, std::int32_t max,
                                        const std::vector<WeightedNumber>& weightTable) {
    if (max < min) {
        Log::Error("Minimum value is greater than maximum value!");
        return -1;
    }
    float sum = 0.0f;
    for (const WeightedNumber& w : weightTable) sum += w.percentage;
    // A little slack so that tables written as thirds or sevenths still pass.
    if (1.0f - sum < -0.001f) {
        Log::Error("The used weight table is greater than 1!");
        return -1;
    }

    // Every table entry counts against the share, also entries outside the range.
    const std::int64_t count = static_cast<std::int64_t>(max) - min + 1;
    const float share =
        (1.0f - sum) / static_cast<float>(count - static_cast<std::int64_t>(weightTable.size()));

    const float r = Random::Value();
    float total = 0.0f;
    // Candidates are walked in increasing order without building a list of them.
    for (std::int64_t n = min; n < max; ++n) {
        const WeightedNumber* entry = Find(weightTable, static_cast<std::int32_t>(n));
        total += entry ? entry->percentage : share;
        if (total >= r) return static_cast<std::int32_t>(n);
    }
    // The last candidate is taken untested, so rounding never walks off the end.
    return max;
}

bool RandomWeighted::ContainsNumber(const std::vector<WeightedNumber>& weightedNumbers,
                                    std::int32_t num) {
    return Find(weightedNumbers, num) != nullptr;
}

float RandomWeighted::GetWeight(const std::vector<WeightedNumber>& weightedNumbers,
                                std::int32_t num) {
    const WeightedNumber* entry = Find(weightedNumbers, num);
    return entry ? entry->percentage : 0.0f;
}

}  // namespace nw
