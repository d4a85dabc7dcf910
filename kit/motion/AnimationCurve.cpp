/*
 * Evaluates a sorted list of keys as a piecewise cubic: clamped outside, and inside a binary
 * search for the segment followed by a Hermite blend of its ends. The sorting constructor and
 * AddKey keep the time order that the search relies on. Code that writes the public keys directly
 * has to keep that order itself.
 */
#include "kit/motion/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace nw {

namespace {
bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}
}  // namespace

AnimationCurve::AnimationCurve() : keys{{0, 0, 1, 1}, {1, 1, 1, 1}} {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    float dt = timeEnd - timeStart;
    // Ends at the same time have no slope, and 0 avoids the division.
    float slope = dt != 0 ? (valueEnd - valueStart) / dt : 0.0f;
    return AnimationCurve(
        {{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // With these two exits taken, the search below lands past the first key and before the end, so
    // next and next - 1 both exist.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;

    // First key strictly later than time; the one before it starts the segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), Keyframe{time, 0, 0, 0}, EarlierThan);
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);

    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // An infinite tangent is how an editor marks a stepped (constant) segment.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are per unit of time, hence the factor dt. Keys (0, 0) and (2, 4) with slopes 2
    // give, at time 1, s = 0.5 and 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::upper_bound(keys.begin(), keys.end(), key, EarlierThan);
    at = keys.insert(at, key);
    return static_cast<int>(at - keys.begin());
}

}  // namespace nw
