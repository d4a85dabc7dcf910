#pragma once
// Assorted static helpers: random sequences, list and text conversions, clipboard, tablet
// detection, ordinals, pointer-over-UI test, compact number text, nearest component and list
// shuffling. Random draws use the engine's generator.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/base/Random.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"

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
    // Puts s on the system clipboard.
    static void CopyToClipboard(const std::string& s);
    // True when the screen's diagonal (pixels over dpi) exceeds 6.5 inches; a screen that
    // reports 0 dpi counts as a tablet.
    static bool IsTablet();
    // Shuffles ts in place (forward Fisher-Yates on the engine's generator).
    template <typename T>
    static void ShuffleList(std::vector<T>& ts);
    // number with its English ordinal suffix ("1st", "12th", "22nd"); negatives get none.
    // Only 11, 12 and 13 themselves take "th": 111 gives "111st".
    static std::string NumberToPosition(std::int32_t number);
    // True when the mouse pointer is over a UI raycast target, or a touch that began in this
    // frame is; false when no UI subsystem runs.
    static bool IsPointerOverUI();
    // Short display text: below 1000 up to two decimals in the global locale's decimal mark;
    // above, truncated to two decimals with a K, M or B suffix and a decimal point.
    static std::string CompactNumberString(float number);
    // Among the first numberOfElementsToUse components (all when it is 0 or less; never more
    // than there are), the one whose entity's world position is nearest point's; the earlier
    // wins a tie. Null entries are skipped; nullptr when none is left.
    template <typename T>
    static T* GetClosesetObject(const std::vector<T*>& components, const Transform& point,
                                int numberOfElementsToUse = 0);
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

template <typename T>
T* ZHelper::GetClosesetObject(const std::vector<T*>& components, const Transform& point,
                              int numberOfElementsToUse) {
    const int size = static_cast<int>(components.size());
    const int n = numberOfElementsToUse > 0 ? std::min(numberOfElementsToUse, size) : size;
    const Vector3 target = point.GetPosition();
    T* closest = nullptr;
    float closestDistance = 0;
    for (int i = 0; i < n; ++i) {
        T* c = components[i];
        if (!c) continue;
        float d = glm::distance(c->GetEntity().GetTransform().GetPosition(), target);
        if (!closest || d < closestDistance) {
            closest = c;
            closestDistance = d;
        }
    }
    return closest;
}

}  // namespace nw
