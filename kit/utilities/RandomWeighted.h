#pragma once
// Random integers from a range where some integers carry fixed probabilities.

#include <cstdint>
#include <vector>

#include "kit/utilities/WeightedNumber.h"

namespace nw {

class RandomWeighted {
public:
    // An integer from min to max inclusive: the numbers in weightTable with their percentage,
    // the others sharing what is left equally. Returns -1 and logs an error when max < min or
    // the table weighs more than 1.001.
    static std::int32_t PickRandom(std::int32_t min, std::int32_t max,
                                   const std::vector<WeightedNumber>& weightTable);
    // True if any entry's number equals num.
    static bool ContainsNumber(const std::vector<WeightedNumber>& weightedNumbers,
                               std::int32_t num);
    // The percentage of the first entry whose number equals num; 0 if there is none.
    static float GetWeight(const std::vector<WeightedNumber>& weightedNumbers, std::int32_t num);
};

}  // namespace nw
