#pragma once
// Editable keyframe curve evaluated at a time, as used by custom easings.

#include <vector>

#include "kit/motion/Keyframe.h"

namespace nw {

// Keys in increasing time, joined by cubic Hermite segments; constant outside the keys.
struct AnimationCurve {
    std::vector<Keyframe> keys;

    // The straight line from (0, 0) to (1, 1).
    AnimationCurve();
    // A curve through the given keys, sorted by time (keys with equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keyframes);

    // Straight line from (timeStart, valueStart) to (timeEnd, valueEnd), tangents set to its slope.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Value at time: 0 without keys, the first/last key's value before/after the keys, otherwise
    // the Hermite segment between the surrounding keys (a non-finite tangent holds the left value).
    float Evaluate(float time) const;
    // Inserts key at its place by time (after keys of equal time); returns its index.
    int AddKey(const Keyframe& key);

    bool operator==(const AnimationCurve&) const = default;
};

}  // namespace nw
