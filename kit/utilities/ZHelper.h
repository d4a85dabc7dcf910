#pragma once
// Assorted static helpers: random sequences, list and text conversions, ordinals, compact
// number text and list shuffling. Random draws use the engine's generator.
//
// The helpers that need engine services (IsPointerOverUI, CopyToClipboard, IsTablet and
// GetClosesetObject) are added next to the UI, clipboard, screen and entity services they use.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Random.h"

namespace nw {

class ZHelper {
public:
    // outputCount distinct values from minNumber to maxNumber - 1 in random order; all of them
    // when outputCount is 0. Stops early when the pool runs out; empty for a negative count.
    static std::vector<std::int32_t> RandomizeWithoutRepeat(std::int32_t minNumber,
                                                            std::int32_t maxNumber,
                                                            std::int32_t outputCount = 0);
    // Integers of s split at each separator (a piece may have white space around it and a
    // sign). A last piece that is not an integer (such as the empty one after a trailing
    // separator) is dropped. Throws std::invalid_argument, naming the piece, when a piece before
    // a separator is not an integer, and when separator is empty.
    static std::vector<std::int32_t> ConverStringToIntList(const std::string& s,
                                                           const std::string& separator);
    // Decimal forms of intList joined by separator; empty for an empty list.
    static std::string ConvertIntListToString(const std::vector<std::int32_t>& intList,
                                              const std::string& separator);
    // Shuffles ts in place (forward Fisher-Yates on the engine's generator).
    template <typename T>
    static void ShuffleList(std::vector<T>& ts);
    // number with its English ordinal suffix ("1st", "12th", "22nd"); negatives get none.
    // Only 11, 12 and 13 themselves take "th": 111 gives "111st".
    static std::string NumberToPosition(std::int32_t number);
    // Short display text: below 1000 up to two decimals in the global locale's decimal mark;
    // above, truncated to two decimals with a K, M or B suffix and a decimal point.
    static std::string CompactNumberString(float number);
};

template <typename T>
void ZHelper::ShuffleList(std::vector<T>& ts) {
    const int count = static_cast<int>(ts.size());
    for (int index = 0; index < count - 1; ++index) {
        int j = Random::Range(index, count);
        using std::swap;
        swap(ts[index], ts[j]);
    }
}

}  // namespace nw
