#pragma once
// One fixed-probability entry of a RandomWeighted table.

#include <cstdint>

namespace nw {

// The integer number drawn with probability percentage (a fraction of 1).
struct WeightedNumber {
    std::int32_t number;
    float percentage;

    // Stores both as given.
    WeightedNumber(std::int32_t num, float percen) : number(num), percentage(percen) {}
};

}  // namespace nw
