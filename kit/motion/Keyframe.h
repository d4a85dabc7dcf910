#pragma once
// One key of an AnimationCurve.

namespace nw {

// A curve key: the value at a time and the slopes arriving at and leaving it.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope of the segment ending at this key
    float outTangent = 0;  // slope of the segment starting at this key

    bool operator==(const Keyframe&) const = default;
};

}  // namespace nw
