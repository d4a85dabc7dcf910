#pragma once
// Internal: conversions between engine vectors and the float triples of Recast/Detour.
// Both use +Y up and the same handedness, so components map one to one.

#include "platform/base/Math.h"

namespace nw {

inline void ToRecast(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

inline Vector3 FromRecast(const float* v) {
    return Vector3(v[0], v[1], v[2]);
}

}  // namespace nw
